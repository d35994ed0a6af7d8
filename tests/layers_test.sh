#!/usr/bin/env bash
# The house rules of the layers, read from the sources: the platform layer includes nothing of
# the applet; only the Qt folders include Qt, only the ALSA driver and its test equipment
# include libasound, only the sound server driver and its tests libpulse; the face's pure parts
# (value mapping, hit regions, recolouring, artwork, rectangles) include nothing of the shell.
set -euo pipefail
cd "$(dirname "$0")/.."
checks=0 failed=0
rule() {
    local what=$1 found
    shift
    found=$("$@" || true)
    checks=$((checks + 1))
    if [ -n "$found" ]; then
        echo "FAIL: $what:" >&2
        echo "$found" >&2
        failed=$((failed + 1))
    fi
}
rule "the platform layer includes the applet" \
    grep -rnE '#include "(app|options|skin|model|input|mixer)/' platform
rule "Qt outside the Qt folders" \
    grep -rnE '#include <Q[A-Za-z]+>' --include='*.cpp' --include='*.h' app mixer model skin input \
    options/*.cpp options/*.h platform/winmm platform/registry platform/gdi platform/ui
rule "libasound outside the ALSA driver" \
    grep -rn '#include <alsa/' --include='*.cpp' --include='*.h' app mixer model skin input options \
    platform/registry platform/gdi platform/ui platform/qt platform/winmm/*.cpp platform/winmm/*.h
rule "libpulse outside the sound server driver" \
    grep -rn '#include <pulse/' --include='*.cpp' --include='*.h' app mixer model skin input options \
    platform/registry platform/gdi platform/ui platform/qt platform/winmm/*.cpp platform/winmm/*.h \
    platform/winmm/alsa
rule "the face's pure parts include the applet's shell" \
    grep -rn '#include "app/' model/VolumeMapping.h model/VolumeMapping.cpp input/HitRegions.h \
    input/HitRegions.cpp skin/Recolour.h skin/Recolour.cpp skin/SkinRects.h skin/artwork
echo "layers: $((checks - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
