// Where each of a device's channels plays, and the applet's left and right over them: each side
// is the loudest channel on it, and writing a pair scales the device's channels together, then
// sets the balance between the sides, so no speaker is silenced and rear or centre channels keep
// their relation to the front pair.
#pragma once

#include <vector>

#include "platform/winmm/mmsystem.h"

namespace winmm {

enum class TChannelPosition {
    Mono,
    FrontLeft,
    FrontRight,
    FrontCenter,
    Lfe,
    RearLeft,
    RearRight,
    RearCenter,
    SideLeft,
    SideRight,
    FrontLeftOfCenter,
    FrontRightOfCenter,
    TopLeft, // the front and rear channels above the listener
    TopRight,
    TopCenter,
    Aux,
};

enum class TChannelSide { Left, Right, Neither };

TChannelSide SideOf(TChannelPosition position);

struct TChannelPair {
    DWORD Left = 0;
    DWORD Right = 0;
};

// The loudest left-side and right-side channel; a device without both sides reads its loudest
// channel on both.
TChannelPair ReadPair(const std::vector<TChannelPosition>& positions,
                      const std::vector<DWORD>& values);

// Turns the device's channels into `pair`: scaled so that the loudest becomes the louder of the
// pair (all silent: all become it), then the sides set to the pair's balance, each channel of a
// side keeping its share of that side's loudest.
void WritePair(const std::vector<TChannelPosition>& positions, std::vector<DWORD>& values,
               TChannelPair pair);

// How many channels the applet sees of a line: one for a mono device, else its two sides.
DWORD PresentedChannels(const std::vector<TChannelPosition>& positions);

} // namespace winmm
