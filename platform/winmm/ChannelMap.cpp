// The applet's two channels over a device's channel map.
#include "platform/winmm/ChannelMap.h"

#include <algorithm>
#include <cstdint>

namespace winmm {
namespace {

// Reduces a device's channel values to a left and right pair, and spreads such a pair back over
// the channels. Positions and values are matched by index, and SideOf decides which side a channel
// counts for in both directions. Writing works in place in two passes: all channels are scaled
// together, then the sides are measured again on the scaled values and balanced. A flag beside
// each side's maximum tells a silent side from one that has no channels.
DWORD Loudest(const std::vector<TChannelPosition>& positions, const std::vector<DWORD>& values,
              TChannelSide side, bool& any) {
    DWORD loudest = 0;
    any = false;
    for (std::size_t c = 0; c < values.size() && c < positions.size(); ++c)
        if (SideOf(positions[c]) == side) {
            loudest = std::max(loudest, values[c]);
            any = true;
        }
    return loudest;
}

// `value` taken from `from` to `to`, as the sound server scales, truncating.
DWORD Rescaled(DWORD value, DWORD to, DWORD from) {
    // The product is taken in 64 bits so that it can't wrap before the division. `from` must not
    // be 0, which the callers check first.
    return static_cast<DWORD>(std::uint64_t(value) * to / from);
}

} // namespace

TChannelSide SideOf(TChannelPosition position) {
    switch (position) {
    case TChannelPosition::FrontLeft:
    case TChannelPosition::RearLeft:
    case TChannelPosition::SideLeft:
    case TChannelPosition::FrontLeftOfCenter:
    case TChannelPosition::TopLeft:
        return TChannelSide::Left;
    case TChannelPosition::FrontRight:
    case TChannelPosition::RearRight:
    case TChannelPosition::SideRight:
    case TChannelPosition::FrontRightOfCenter:
    case TChannelPosition::TopRight:
        return TChannelSide::Right;
    // Mono, centre, low-frequency and auxiliary channels belong to no side, so they follow the
    // common scaling but not the balance.
    default:
        return TChannelSide::Neither;
    }
}

TChannelPair ReadPair(const std::vector<TChannelPosition>& positions,
                      const std::vector<DWORD>& values) {
    bool anyLeft = false, anyRight = false;
    const DWORD left = Loudest(positions, values, TChannelSide::Left, anyLeft);
    const DWORD right = Loudest(positions, values, TChannelSide::Right, anyRight);
    if (anyLeft && anyRight)
        return {left, right};
    const DWORD loudest = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    return {loudest, loudest};
}

void WritePair(const std::vector<TChannelPosition>& positions, std::vector<DWORD>& values,
               TChannelPair pair) {
    if (values.empty())
        return;
    const DWORD master = std::max(pair.Left, pair.Right);
    const DWORD loudest = *std::max_element(values.begin(), values.end());
    // With front channels at 40000, rear at 20000 and a pair of 30000 and 15000, this pass gives
    // 30000 and 15000 on both sides; the balance then halves the right side to 15000 and 7500.
    for (DWORD& value : values)
        value = loudest == 0 ? master : Rescaled(value, master, loudest);

    bool anyLeft = false, anyRight = false;
    const DWORD left = Loudest(positions, values, TChannelSide::Left, anyLeft);
    const DWORD right = Loudest(positions, values, TChannelSide::Right, anyRight);
    // Without both sides there is no balance to set, and the louder value of the pair stands for
    // all channels.
    if (!anyLeft || !anyRight)
        return;
    // The pair's balance over the louder side: the louder side of the pair stays, the other
    // becomes its share of it.
    const DWORD sides = std::max(left, right);
    DWORD newLeft = sides, newRight = sides;
    // The strict comparisons keep the divisor above 0; an equal pair, 0 and 0 included, leaves
    // both sides at the same level.
    if (pair.Left < pair.Right)
        newLeft = Rescaled(sides, pair.Left, pair.Right);
    else if (pair.Right < pair.Left)
        newRight = Rescaled(sides, pair.Right, pair.Left);
    // `left` and `right` were measured before this loop, so channels already changed don't shift
    // the shares of the later ones. A silent side has no shares to keep, and its channels all take
    // the new level.
    for (std::size_t c = 0; c < values.size() && c < positions.size(); ++c) {
        const TChannelSide side = SideOf(positions[c]);
        if (side == TChannelSide::Left)
            values[c] = left == 0 ? newLeft : Rescaled(values[c], newLeft, left);
        else if (side == TChannelSide::Right)
            values[c] = right == 0 ? newRight : Rescaled(values[c], newRight, right);
    }
}

DWORD PresentedChannels(const std::vector<TChannelPosition>& positions) {
    // An empty channel map counts as mono.
    return positions.size() <= 1 ? 1 : 2;
}

} // namespace winmm
