// The hit test at the region borders and the corner rule, and the pointer-to-knob mappings.
#include <gtest/gtest.h>

#include "input/HitRegions.h"

namespace {

struct THitCase {
    int X, Y;
    THitRegion Region;
};

class HitTestAt : public testing::TestWithParam<THitCase> {};

TEST_P(HitTestAt, GivesTheRegionOfThePoint) {
    // The coordinates go into the failure text so that a failing entry of the long table can be
    // found by its point.
    EXPECT_EQ(HitTest(GetParam().X, GetParam().Y), GetParam().Region)
        << GetParam().X << "," << GetParam().Y;
}

// With the pad's centre at (39, 94), the corner rule can be checked by squared distances against
// 38 * 38 = 1444: (13, 67) gives 676 + 729 = 1405 and is still drag, while (12, 66) gives 729 +
// 784 = 1513 and is normalize. On the mute side (66, 67) gives 1458 and counts, (65, 68) gives
// 1352 and does not.
INSTANTIATE_TEST_SUITE_P(
    Points, HitTestAt,
    testing::Values(
        // The corner squares count only beyond 38 pixels from the pad's centre.
        THitCase{18, 72, hrVolume}, THitCase{13, 67, hrDrag}, THitCase{12, 66, hrNormalize},
        THitCase{5, 59, hrNormalize}, THitCase{18, 59, hrNormalize}, THitCase{19, 59, hrDrag},
        THitCase{74, 59, hrMute}, THitCase{61, 59, hrMute}, THitCase{60, 59, hrDrag},
        THitCase{66, 67, hrMute}, THitCase{65, 68, hrDrag}, THitCase{74, 72, hrMute},
        // The pad's rim belongs to it.
        THitCase{39, 62, hrVolume}, THitCase{71, 94, hrVolume}, THitCase{7, 94, hrVolume},
        THitCase{39, 126, hrVolume}, THitCase{39, 61, hrDrag}, THitCase{39, 127, hrDrag},
        // Rectangles, right and bottom exclusive.
        THitCase{63, 3, hrMinimize}, THitCase{76, 11, hrMinimize}, THitCase{77, 11, hrDrag},
        THitCase{76, 12, hrDrag}, THitCase{62, 3, hrDrag}, THitCase{5, 28, hrStore},
        THitCase{4, 28, hrDrag}, THitCase{18, 30, hrStore}, THitCase{19, 30, hrPreset1},
        THitCase{33, 30, hrPreset2}, THitCase{47, 37, hrPreset3}, THitCase{74, 37, hrPreset4},
        THitCase{75, 30, hrDrag}, THitCase{40, 38, hrDrag}, THitCase{5, 41, hrTreble},
        THitCase{74, 47, hrTreble}, THitCase{40, 48, hrDrag}, THitCase{40, 49, hrDrag},
        THitCase{40, 50, hrBass}, THitCase{74, 56, hrBass}, THitCase{40, 57, hrDrag},
        THitCase{40, 20, hrDrag}, THitCase{0, 0, hrDrag}, THitCase{79, 133, hrDrag}));

// Both ends of the track, 8 and 72, are themselves reachable; positions beyond them are clamped,
// not rejected.
TEST(PointerMapping, TrackPositionsStayWithinTheTrack) {
    EXPECT_EQ(TrackX(0), 8);
    EXPECT_EQ(TrackX(8), 8);
    EXPECT_EQ(TrackX(40), 40);
    EXPECT_EQ(TrackX(72), 72);
    EXPECT_EQ(TrackX(100), 72);
}

TEST(PointerMapping, PointsOutsideThePadArePulledOntoItsRim) {
    struct TCase {
        int X, Y;
        TKnob Knob;
    };
    // An outside point moves along its line to the centre until it is 32 pixels away: (80, 134) is
    // offset by (41, 40), length about 57.3, which scales to about (22.9, 22.3) and rounds to (62,
    // 116). Points inside or on the rim come back unchanged.
    for (const TCase c :
         {TCase{39, 50, {39, 62}}, TCase{100, 94, {71, 94}}, TCase{0, 0, {27, 64}},
          TCase{80, 134, {62, 116}}, TCase{50, 100, {50, 100}}, TCase{39, 126, {39, 126}}})
        EXPECT_EQ(PadPoint(c.X, c.Y), c.Knob) << c.X << "," << c.Y;
}

// Presets count from 1, which leaves 0 free to mean that a region is no preset button.
TEST(PointerMapping, PresetNumbersOfTheRegions) {
    EXPECT_EQ(PresetOf(hrPreset1), 1);
    EXPECT_EQ(PresetOf(hrPreset4), 4);
    EXPECT_EQ(PresetOf(hrStore), 0);
    EXPECT_EQ(PresetOf(hrTreble), 0);
}

} // namespace
