// The pad and slider mappings, checked against worked figures for a range of 0 to 65535.
#include <gtest/gtest.h>

#include "model/VolumeMapping.h"

namespace {

// The fields are the minimum, the maximum and the step by which a pixel of movement changes a
// channel.
const TVolumeRange FullRange{0, 65535, 1424};

// ReadBack is kept apart from Knob because the way there and back is not exact: the top of the
// rim, (39, 62), comes back as (39, 63).
struct TPadCase {
    TKnob Knob;
    bool Reverse;
    TStereoValue Written;
    TKnob ReadBack;
};

class PadMapping : public testing::TestWithParam<TPadCase> {};

TEST_P(PadMapping, WritesTheChannelsAndReadsThemBack) {
    // The same Reverse must be used in both directions. It swaps the two channels, so the right
    // rim writes {64974, 541} instead of {541, 64974} and still reads back as (71, 94).
    const TPadCase& c = GetParam();
    const TStereoValue written = ChannelsFromVolumeKnob(c.Knob, FullRange, c.Reverse);
    EXPECT_EQ(written.Left, c.Written.Left);
    EXPECT_EQ(written.Right, c.Written.Right);
    EXPECT_EQ(VolumeKnobFromChannels(written.Left, written.Right, FullRange, c.Reverse),
              c.ReadBack);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, PadMapping,
    testing::Values(TPadCase{{39, 94}, false, {32758, 32758}, {39, 94}},   // centre
                    TPadCase{{39, 62}, false, {64974, 64974}, {39, 63}},   // top: a pixel lower
                    TPadCase{{39, 126}, false, {541, 541}, {39, 126}},     // bottom, not 0
                    TPadCase{{71, 94}, false, {541, 64974}, {71, 94}},     // right rim
                    TPadCase{{71, 94}, true, {64974, 541}, {71, 94}},      // reversed
                    TPadCase{{7, 94}, false, {64974, 541}, {7, 94}},       // left rim
                    TPadCase{{62, 71}, false, {32758, 65505}, {61, 72}})); // clamped at the top

TEST(PadMapping, ChannelsStayWithinTheRange) {
    const TVolumeRange range{1000, 2000, 21};
    // The grid spans the square around the pad, so points outside the rim such as (7, 62) are
    // tried as well and must be clamped to the range.
    for (int x = 7; x <= 71; x += 8)
        for (int y = 62; y <= 126; y += 8) {
            const TStereoValue v = ChannelsFromVolumeKnob({x, y}, range, false);
            EXPECT_GE(v.Left, 1000);
            EXPECT_LE(v.Right, 2000);
        }
}

// A step of 0 cannot be divided by, so the knob falls back to the centre. The default range {}
// behaves the same.
TEST(PadMapping, AStepOfZeroPutsTheKnobAtTheCentre) {
    EXPECT_EQ(VolumeKnobFromChannels(10, 20, {0, 30, 0}, false), (TKnob{39, 94}));
    EXPECT_EQ(VolumeKnobFromChannels(0, 0, {}, false), (TKnob{39, 94}));
}

TEST(ToneMapping, ThreeFiguresOfTheTrebleTrack) {
    struct TCase {
        int X;
        int Value;
    };
    // Each pixel from the track's start at 8 is worth one step of 1023: (40 - 8) * 1023 = 32736,
    // and (72 - 8) * 1023 = 65472, slightly below 65535.
    for (const TCase c : {TCase{40, 32736}, TCase{8, 0}, TCase{72, 65472}}) {
        EXPECT_EQ(ToneValueFromKnob(c.X, 0, 1023), c.Value) << c.X;
        EXPECT_EQ(ToneKnobFromValue(c.Value, 0, 1023), c.X) << c.X;
    }
    EXPECT_EQ(ToneKnobFromValue(500, 0, 0), 40) << "a step of 0 stays in the middle";
    // (1100 - 100) / 1000 is one pixel, and 8 + 1 = 9.
    EXPECT_EQ(ToneKnobFromValue(1100, 100, 1000), 9) << "the minimum is subtracted first";
}

TEST(Normalize, KeepsTheRatioAndHalvesTheRangeOnAverage) {
    // The average of 30000 is scaled to half the range, 32767: 20000 * 32767 / 30000 rounds to
    // 21845 and 40000 * 32767 / 30000 to 43689.
    const TStereoValue volume = NormalizedVolume(20000, 40000, 0, 65535);
    EXPECT_EQ(volume.Left, 21845);
    EXPECT_EQ(volume.Right, 43689);
    const TStereoValue balanced = NormalizedVolume(30000, 30000, 0, 65535);
    EXPECT_EQ(balanced.Left, 32767);
    EXPECT_EQ(balanced.Right, 32767);
    // The average of 1 and 0 is 0 in whole numbers, so there is nothing to divide by although one
    // channel is not silent.
    const TStereoValue silent = NormalizedVolume(1, 0, 0, 65535);
    EXPECT_EQ(silent.Left, 32767) << "no average to keep: both go to half the range";
    EXPECT_EQ(silent.Right, 32767);
}

// Ties go to the even side whatever the sign, so 6.5 goes down to 6 but 157.5 up to 158. 2.4999 is
// no tie and rounds to the nearest.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(6.5), 6);
    EXPECT_EQ(RoundHalfEven(157.5), 158);
    EXPECT_EQ(RoundHalfEven(-13.5), -14);
    EXPECT_EQ(RoundHalfEven(2.4999), 2);
}

} // namespace
