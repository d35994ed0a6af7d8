#!/usr/bin/env bash
# Brings the translation sources up to date with the texts of the code: every Tr(context, text)
# and TrNoop(context, text) of the program. New texts come in unfinished, for a translator.
# With a folder given, the sources are copied there first and those copies updated.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
folder=${1:-$root/translations}
if [ "$folder" != "$root/translations" ]; then
    cp "$root"/translations/*.ts "$folder"/
fi
cd "$root"
"$lupdate" -silent -no-obsolete -locations none -extensions cpp,h \
    -tr-function-alias translate+=Tr,QT_TRANSLATE_NOOP+=TrNoop \
    app input mixer model options platform skin \
    -ts "$folder"/kestrelwave_de.ts "$folder"/kestrelwave_fr.ts
