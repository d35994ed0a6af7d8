#!/usr/bin/env bash
# The installed tree and the Debian package: `cmake --install` into a DESTDIR lays out the
# program, its help page, schemes, desktop entry, icons, man page and AppStream metadata; the
# entry and the metadata pass their validators; the installed program finds its help page
# relative to its own path; and the package holds nothing in bin but the program.
set -euo pipefail

build=$1
source "$(dirname "$0")/common.sh"
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
    fail "the install failed: $(cat "$work/install.log")"
for file in bin/kestrelwave share/kestrelwave/kestrelwave.html share/kestrelwave/schemes/classic.kcs \
    share/applications/kestrelwave.desktop share/icons/hicolor/scalable/apps/kestrelwave.svg \
    share/icons/hicolor/16x16/apps/kestrelwave.png share/icons/hicolor/256x256/apps/kestrelwave.png \
    share/man/man1/kestrelwave.1 share/metainfo/example.marbleton.Kestrelwave.metainfo.xml; do
    [ -f "$root/usr/$file" ] || fail "nothing installed as usr/$file"
done
[ "$(stat -c %s "$root/usr/share/kestrelwave/schemes/classic.kcs")" -eq 292 ] ||
    fail "the shipped scheme is not a scheme file"
check
desktop-file-validate "$root/usr/share/applications/kestrelwave.desktop" ||
    fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.marbleton.Kestrelwave.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "the metadata does not validate: $(cat "$work/appstream.log")"
man -l "$root/usr/share/man/man1/kestrelwave.1" >/dev/null 2>&1 || fail "the man page does not read"
check

# The installed program, F1 on its window: the desktop's opener gets the installed help page.
mkdir -p "$work/opener"
printf '#!/bin/sh\necho "$1" >>"%s"\n' "$work/opened" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
start_x_server
applet="$root/usr/bin/kestrelwave"
PATH="$work/opener:$PATH" start_applet --mixer=sim:full --registry "$work/registry.reg"
xdotool mousemove $((left + 40)) $((top + 20))
xdotool windowfocus --sync "$window" key F1
wait_for test -s "$work/opened" || fail "F1 opened nothing: $(cat "$work/applet.log")"
grep -q "^file://$root/usr/share/kestrelwave/kestrelwave.html#contents$" "$work/opened" ||
    fail "F1 opened $(cat "$work/opened")"
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the installed program did not end cleanly"
check

# The package: its files, nothing in bin but the program, and the libraries it needs.
cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/kestrelwave_*.deb)
[ "$(dpkg -c "$deb" | awk '{print $6}' | grep '^\./usr/bin/.' | tr '\n' ' ')" = "./usr/bin/kestrelwave " ] ||
    fail "bin holds more than the program: $(dpkg -c "$deb" | grep usr/bin)"
depends=$(dpkg-deb -f "$deb" Depends)
grep -q libqt6widgets6 <<<"$depends" && grep -q libasound2 <<<"$depends" &&
    grep -q libpulse0 <<<"$depends" || fail "the package depends on: $depends"
dpkg-deb -x "$deb" "$work/unpacked"
readelf -S "$work/unpacked/usr/bin/kestrelwave" | grep -q debug_info &&
    fail "the packaged program carries its debugging information"
check

passed "desktop install"
