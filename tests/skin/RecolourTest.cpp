// Recolouring arithmetic, the level ramp and tone bar, the dial's centre groove, dimming and the
// character set's colours, pixel by pixel.
#include <gtest/gtest.h>

#include "app/RegistryLayout.h"
#include "skin/Recolour.h"
#include "skin/SkinImages.h"

namespace {

using gdi::Rgb;

TEST(Colorize, ScalesEachChannelByTheColourOver192) {
    struct TCase {
        std::uint8_t Template;
        std::uint8_t Channel;
        std::uint8_t Result;
    };
    for (const TCase c : {TCase{96, 200, 100}, TCase{128, 100, 67}, TCase{255, 255, 255},
                          TCase{77, 192, 77}, TCase{0, 255, 0}, TCase{192, 13, 13}}) {
        gdi::TBitmap24 pre(1, 1), working(1, 1);
        pre.SetPixel(0, 0, Rgb(c.Template, c.Template, c.Template));
        Colorize(pre, working, Rgb(c.Channel, 0, 0));
        EXPECT_EQ(gdi::RedOf(working.Pixel(0, 0)), c.Result)
            << int(c.Template) << " " << int(c.Channel);
        EXPECT_EQ(gdi::GreenOf(working.Pixel(0, 0)), 0);
    }
}

TEST(Colorize, TheDefaultBackgroundReproducesTheFaceAndBlackBlackensIt) {
    TSkinImages skin;
    Colorize(skin.imPreBkg, skin.imBkg, layout::DefaultBkgColor);
    EXPECT_EQ(skin.imBkg, skin.imPreBkg);
    Colorize(skin.imPreBkg, skin.imBkg, 0);
    EXPECT_EQ(skin.imBkg, gdi::TBitmap24(80, 134));
}

class VolumeImages : public testing::Test {
protected:
    void Build(gdi::TColor high, gdi::TColor mid, gdi::TColor low) {
        BuildVolumeImage(Volume, Tone, high, mid, low);
    }
    gdi::TBitmap24 Volume{64, 64}, Tone{64, 3}, ToneMuted{64, 3};
};

TEST_F(VolumeImages, TheToneBarRisesFromLowOverMidToHighInTheDefaultColours) {
    Build(layout::DefaultHighColor, layout::DefaultMidColor, layout::DefaultLowColor);
    struct TColumn {
        int X;
        gdi::TColor Colour;
    };
    for (const TColumn c :
         {TColumn{0, Rgb(13, 255, 13)}, TColumn{1, Rgb(21, 255, 13)}, TColumn{16, Rgb(134, 255, 6)},
          TColumn{32, Rgb(255, 255, 0)}, TColumn{33, Rgb(255, 248, 9)},
          TColumn{61, Rgb(255, 158, 142)}, TColumn{63, Rgb(255, 151, 151)}})
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(Tone.Pixel(c.X, y), c.Colour) << "column " << c.X << " row " << y;
}

TEST_F(VolumeImages, TheDialRunsFromHighAtTheTopToLowAtTheBottom) {
    const gdi::TColor high = Rgb(200, 0, 0), mid = Rgb(0, 200, 0), low = Rgb(0, 0, 200);
    Build(high, mid, low);
    const auto ramp = LevelRamp(high, mid, low);
    EXPECT_EQ(ramp[0], high);
    EXPECT_EQ(ramp[32], mid);
    EXPECT_EQ(ramp[64], low);
    EXPECT_EQ(ramp[16], Rgb(100, 100, 0));
    // The first circle's arc tops the dial; the last circle's top row is the dial's lowest.
    EXPECT_EQ(Volume.Pixel(40, 0), high);
    EXPECT_EQ(Volume.Pixel(35, 0), ramp[1]);
    EXPECT_EQ(Volume.Pixel(31, 63), low);
    // The groove: (v div 4) × 3 beside it on the left, (v div 3) × 4 up to 255 on the right.
    EXPECT_EQ(Volume.Pixel(30, 63), Rgb(0, 0, 150));
    EXPECT_EQ(Volume.Pixel(32, 63), Rgb(0, 0, 255));
    // Above the disc's sides nothing is drawn; below them the mask hides what is.
    EXPECT_EQ(Volume.Pixel(0, 0), 0u);
    EXPECT_EQ(Volume.Pixel(63, 10), 0u);
}

TEST_F(VolumeImages, OneColourForAllThreeLevelsGivesAOneColourDialAndBar) {
    const gdi::TColor only = Rgb(10, 100, 250);
    Build(only, only, only);
    for (int x = 0; x < 64; ++x)
        EXPECT_EQ(Tone.Pixel(x, 1), only) << x;
    const gdi::TColor white = Rgb(255, 255, 255);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const gdi::TColor c = Volume.Pixel(x, y);
            if (x != 30 && x != 32 && c != 0) {
                EXPECT_TRUE(c == only || c == white) << x << "," << y;
            }
        }
        if (Volume.Pixel(31, y) == only) {
            EXPECT_EQ(Volume.Pixel(30, y), Rgb(6, 75, 186)) << y;
            EXPECT_EQ(Volume.Pixel(32, y), Rgb(12, 132, 255)) << y;
        }
    }
}

TEST_F(VolumeImages, DimmingIsThreeQuartersOfTheQuarterNotOfTheValue) {
    Volume.Fill(Rgb(255, 100, 3));
    Tone.Fill(Rgb(255, 100, 3));
    BuildMutedImages(Volume, Tone, ToneMuted);
    EXPECT_EQ(Volume.Pixel(5, 5), Rgb(189, 75, 0));
    EXPECT_EQ(ToneMuted.Pixel(63, 2), Rgb(189, 75, 0));
    EXPECT_EQ(Tone.Pixel(0, 0), Rgb(255, 100, 3)) << "the tone bar itself stays";
}

TEST(Charset, InkAndBackgroundTogetherColourEveryPixel) {
    TSkinImages skin;
    SetCharsetBackground(skin.imPreCharset, skin.imCharset, Rgb(0, 128, 0));
    SetCharsetForeground(skin.imPreCharset, skin.imCharset, Rgb(0, 255, 0));
    int ink = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x) {
            const gdi::TColor c = skin.imCharset.Pixel(x, y);
            ASSERT_TRUE(c == Rgb(0, 128, 0) || c == Rgb(0, 255, 0)) << x << "," << y;
            ink += c == Rgb(0, 255, 0);
            // The fifth column and eighth row of every cell are background.
            if (x % 5 == 4 || y % 8 == 7) {
                EXPECT_EQ(c, Rgb(0, 128, 0)) << x << "," << y;
            }
        }
    EXPECT_GT(ink, 500);
    // The space has no ink; the at sign's cell holds a d, whose stem is on the right.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(skin.imCharset.Pixel(x, y), Rgb(0, 128, 0));
    EXPECT_EQ(skin.imCharset.Pixel(3, 8), Rgb(0, 255, 0));
    EXPECT_EQ(skin.imCharset.Pixel(0, 8), Rgb(0, 128, 0));
}

TEST(Artwork, MasksHaveTheShapesTheHitTestAndTheDialExpect) {
    TSkinImages skin;
    const int widths[7] = {3, 5, 7, 7, 7, 5, 3};
    for (int y = 0; y < 7; ++y) {
        int opaque = 0;
        for (int x = 0; x < 7; ++x)
            opaque += skin.imKnobMask.Pixel(x, y) == 0;
        EXPECT_EQ(opaque, widths[y]) << y;
    }
    EXPECT_EQ(skin.imVolumeMask.Pixel(32, 0), 0u);
    EXPECT_NE(skin.imVolumeMask.Pixel(0, 0), 0u);
    // Window (12,66) is 38.9 from the pad's centre: button; (13,67), 37.5: not.
    EXPECT_EQ(skin.imNormalizeMask.Pixel(12 - 5, 66 - 59), 0u);
    EXPECT_NE(skin.imNormalizeMask.Pixel(13 - 5, 67 - 59), 0u);
    EXPECT_NE(skin.imNormalizeMask.Pixel(0, 0), 0u) << "softened corner";
    // The mute button is the mirror image, its lower left part cut.
    EXPECT_NE(skin.imMuteMask.Pixel(0, 13), 0u);
    EXPECT_EQ(skin.imMuteMask.Pixel(13, 1), 0u);
    // Templates are grey: every pixel has equal channels.
    for (const gdi::TBitmap24* pre : {&skin.imPreBkg, &skin.imPrePresets, &skin.imPreKnob})
        for (int y = 0; y < pre->Height(); ++y)
            for (int x = 0; x < pre->Width(); ++x) {
                const gdi::TColor c = pre->Pixel(x, y);
                ASSERT_TRUE(gdi::RedOf(c) == gdi::GreenOf(c) && gdi::GreenOf(c) == gdi::BlueOf(c));
            }
}

} // namespace
