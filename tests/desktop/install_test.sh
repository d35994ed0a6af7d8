#!/usr/bin/env bash
# The installed tree and the Debian package: `cmake --install` into a DESTDIR lays out the
# program, its help page, schemes, desktop entry, icons, man page and AppStream metadata; the
# entry and the metadata pass their validators; the installed program finds its help page
# relative to its own path, and speaks for itself without a display or with a wrong one; and the
# package holds nothing in bin but the program, recommends what it works with, and passes
# lintian without an error or a warning.
set -euo pipefail

build=$1
source "$(dirname "$0")/common.sh"
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" ||
    fail "the install failed: $(cat "$work/install.log")"
for file in bin/kestrelwave share/kestrelwave/kestrelwave.html share/kestrelwave/schemes/classic.kcs \
    share/applications/kestrelwave.desktop share/icons/hicolor/scalable/apps/kestrelwave.svg \
    share/icons/hicolor/16x16/apps/kestrelwave.png share/icons/hicolor/256x256/apps/kestrelwave.png \
    share/man/man1/kestrelwave.1.gz share/metainfo/example.marbleton.Kestrelwave.metainfo.xml \
    share/doc/kestrelwave/copyright share/doc/kestrelwave/changelog.gz \
    share/kestrelwave/translations/kestrelwave_de.qm share/kestrelwave/translations/kestrelwave_fr.qm; do
    [ -f "$root/usr/$file" ] || fail "nothing installed as usr/$file"
done
[ "$(stat -c %s "$root/usr/share/kestrelwave/schemes/classic.kcs")" -eq 292 ] ||
    fail "the shipped scheme is not a scheme file"
check
desktop-file-validate "$root/usr/share/applications/kestrelwave.desktop" ||
    fail "the desktop entry does not validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.marbleton.Kestrelwave.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || fail "the metadata does not validate: $(cat "$work/appstream.log")"
man -l "$root/usr/share/man/man1/kestrelwave.1.gz" >/dev/null 2>&1 || fail "the man page does not read"
check

# The installed program finds its translations.
LANG=de_DE.UTF-8 "$root/usr/bin/kestrelwave" --help | head -n 1 | grep -qx 'Aufruf: kestrelwave \[OPTION\]...' ||
    fail "installed, under German the help begins: $(LANG=de_DE.UTF-8 "$root/usr/bin/kestrelwave" --help | head -n 1)"
check

# The installed program's own words: one line and 1 without a display or with one it cannot
# open (never Qt's abort), its version, and Qt's options left to Qt.
installed="$root/usr/bin/kestrelwave"
speaks() {
    local expected_status=$1 expected=$2
    shift 2
    local status=0
    "$@" >"$work/said.out" 2>"$work/said.err" || status=$?
    [ "$status" -eq "$expected_status" ] ||
        fail "$* ended with $status: $(cat "$work/said.out" "$work/said.err")"
    [ "$(cat "$work/said.out" "$work/said.err")" = "$expected" ] ||
        fail "$* said: $(cat "$work/said.out" "$work/said.err")"
}
speaks 1 "kestrelwave: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$installed"
speaks 1 'kestrelwave: cannot open the X display ":9999"' \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999 "$installed" --mixer=sim:full
speaks 1 'kestrelwave: cannot open the X display ":9998"' \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$installed" -display :9998 --mixer=sim:full
speaks 0 "kestrelwave 0.1.0" "$installed" -v
speaks 0 "kestrelwave 0.1.0" "$installed" --version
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

# A fractional scale factor draws the pixel art at the whole one nearest.
for scale in "1.5 160x268" "1.25 80x134" "2 160x268"; do
    read -r factor size <<<"$scale"
    QT_SCALE_FACTOR=$factor start_applet --mixer=sim:full --registry "$work/scaled.reg"
    xdotool getwindowgeometry "$window" | grep -q "Geometry: $size$" ||
        fail "at QT_SCALE_FACTOR=$factor the face is $(xdotool getwindowgeometry "$window" | grep Geometry)"
    kill -TERM "$applet_pid"
    wait "$applet_pid" || fail "the installed program did not end cleanly at $factor"
done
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
[ "$(dpkg-deb -f "$deb" Recommends)" = "qt6-wayland, pavucontrol | pavucontrol-qt, qt6-translations-l10n" ] ||
    fail "the package recommends: $(dpkg-deb -f "$deb" Recommends)"
check
# Errors and warnings fail; what lintian only notes is left: the help page sits beside the
# schemes, where the program finds it, and strip keeps the compiler's .comment.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" | grep -q '^[EW]:' &&
    fail "lintian: $(cat "$work/lintian.log")"
check

passed "desktop install"
