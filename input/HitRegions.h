// The twelve pointer regions of the skin, the order in which a point is tested against them, and
// the positions a pointer gives the knobs.
#pragma once

#include <cstdint>

#include "model/VolumeMapping.h"

enum THitRegion : std::uint8_t {
    hrDrag,
    hrMinimize,
    hrStore,
    hrPreset1,
    hrPreset2,
    hrPreset3,
    hrPreset4,
    hrTreble,
    hrBass,
    hrNormalize,
    hrMute,
    hrVolume,
};

THitRegion HitTest(int x, int y);

// A pointer x on a tone track, kept within the track less 3 pixels at each end: 8 to 72.
std::int32_t TrackX(int x);
// A pointer point on the pad: itself within the pad's radius, otherwise pulled onto the rim
// along its direction.
TKnob PadPoint(int x, int y);

// The preset number of a preset region, 0 for every other region.
int PresetOf(THitRegion region);
