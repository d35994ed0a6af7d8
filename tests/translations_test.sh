#!/usr/bin/env bash
# Every text of the program has its German and French translation: the translation sources,
# brought up to date with the code in a folder of their own, gain nothing and lack nothing.
# A text added to the code without a translation, or a translation left unfinished, fails.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
LUPDATE=${1:-/usr/lib/qt6/bin/lupdate} "$root/tools/update-translations.sh" "$work" >/dev/null 2>&1 ||
    { echo "FAIL: lupdate did not run" >&2; exit 1; }
status=0
for ts in "$work"/*.ts; do
    name=$(basename "$ts")
    if grep -q 'type="unfinished"' "$ts"; then
        echo "FAIL: $name has texts without a translation:" >&2
        grep -B2 'type="unfinished"' "$ts" | grep '<source>' >&2
        status=1
    fi
    if ! diff -q "$ts" "$root/translations/$name" >/dev/null; then
        echo "FAIL: $name is not up to date with the code; run tools/update-translations.sh" >&2
        diff "$root/translations/$name" "$ts" | head -20 >&2
        status=1
    fi
    # A translation keeps every place of its source: %1, %2, ...
    /usr/bin/python3 - "$ts" <<'PY' || status=1
import re, sys, xml.etree.ElementTree as ET
bad = 0
for message in ET.parse(sys.argv[1]).getroot().iter("message"):
    source, translation = message.find("source").text, message.find("translation").text or ""
    if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", translation)):
        print(f"FAIL: {sys.argv[1]}: {source!r} is translated {translation!r}", file=sys.stderr)
        bad = 1
sys.exit(bad)
PY
done
[ $status -eq 0 ] && echo "translations: complete"
exit $status
