// Hit test and pointer mappings: rectangles first, then the corner squares beyond the corner
// radius, then the pad.
#include "input/HitRegions.h"

#include <algorithm>
#include <cmath>

#include "skin/SkinRects.h"

namespace {

// Distance of a point from the pad's centre; HitTest and PadPoint both measure with it, so they
// agree on where the rim lies.
double FromPadCentre(int x, int y) {
    return std::hypot(x - PadCentreX, y - PadCentreY);
}

} // namespace

THitRegion HitTest(int x, int y) {
    static constexpr std::pair<TSkinRect, THitRegion> buttons[] = {
        {rcMinimize, hrMinimize}, {rcStore, hrStore},     {rcPreset1, hrPreset1},
        {rcPreset2, hrPreset2},   {rcPreset3, hrPreset3}, {rcPreset4, hrPreset4},
        {rcTreble, hrTreble},     {rcBass, hrBass},
    };
    for (const auto& [rect, region] : buttons)
        if (SkinRects[rect].Contains(x, y))
            return region;
    const double d = FromPadCentre(x, y);
    // A point in the square but within the corner radius falls through to the pad or drag test.
    if (NormalizeSquare.Contains(x, y) && d > CornerRadius)
        return hrNormalize;
    if (MuteSquare.Contains(x, y) && d > CornerRadius)
        return hrMute;
    return d <= PadRadius ? hrVolume : hrDrag;
}

std::int32_t TrackX(int x) {
    // SetBassFromX uses this too, so the treble track's right edge also limits the bass knob.
    return std::clamp(x, ToneOffset, SkinRects[rcTreble].Right - 3);
}

TKnob PadPoint(int x, int y) {
    const double d = FromPadCentre(x, y);
    if (d <= PadRadius)
        return {x, y};
    // Here d exceeds the radius; at twice the radius, an offset of (40, -20) becomes (20, -10).
    return {RoundHalfEven(PadCentreX + PadRadius * (x - PadCentreX) / d),
            RoundHalfEven(PadCentreY + PadRadius * (y - PadCentreY) / d)};
}

int PresetOf(THitRegion region) {
    // Needs the four preset enumerators consecutive: hrPreset3 gives 5 - 3 + 1 = 3.
    return region >= hrPreset1 && region <= hrPreset4 ? region - hrPreset1 + 1 : 0;
}
