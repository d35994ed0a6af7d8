// The composed skin on a whole applet: the first display, knobs that move without a trace, the
// mute appearance, outside changes with and without the button held, the indicator's text and
// the colour setters' redraw and store rules.
#include "model/VolumeMapping.h"
#include "skin/Indicator.h"
#include "skin/Recolour.h"
#include "skin/SkinRects.h"
#include "tests/support/AppletFixture.h"
#include "tests/support/SkinPictures.h"

namespace {

using gdi::Rgb;
using reg::TRegValue;

// Drives a whole TfmMain over a simulated card and compares bitmaps: what the form composed in
// imBuffer, what reached the headless window's screen, and the pictures expected there. Changes
// enter through the card, the form's methods or its fields, and one reported by the card shows
// only after ProcessMessages has delivered it. Counts of repaints, copies, commits or calls are
// noted just before the step they check. The last tests take the indicator's text, glyphs and
// figures without a form.
class Skin : public AppletTest {
protected:
    // The id of a control on the speaker line. Card must exist already, so a test that asks before
    // Start calls UseCard first.
    DWORD Control(DWORD type) {
        return Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, type);
    }
    void FromOutside(DWORD type, std::vector<DWORD> values) {
        Card->ChangeFromOutside(Control(type), values);
        Application.ProcessMessages();
    }
};

TEST_F(Skin, TheFirstDisplayShowsTheComposedFaceWithTheProductName) {
    TfmMain& form = Start();
    EXPECT_EQ(Window().Screen(), form.imBuffer);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Kestrelwave"));
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcStore]), Part(form.imPresets, SkinRects[rcStoreUp]));
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcMinimize]),
              Part(form.imMinimize, SkinRects[rcMinimizeUp]));
    // Treble and bass at 32768 of 0 to 65535 sit at 40; the volume at 45000 on both channels.
    EXPECT_EQ(form.TrebleX, 40);
    EXPECT_EQ(form.BassX, 40);
    EXPECT_EQ(form.VolumeX, 39);
    // 45000 is 12232 above the middle, 32768. At 1024 values a pixel, 64 pixels for the whole
    // range, that is 11.9, so the knob sits 12 pixels above the pad's centre row, 94.
    EXPECT_EQ(form.VolumeY, 94 - 12);
    // The knob's white pixel (2, 2): the 7 by 7 knob starts at TrebleX - 4 and row 41, which puts
    // it at x = 38, y = 43.
    EXPECT_EQ(form.imBuffer.Pixel(form.TrebleX - 2, 43), Rgb(255, 255, 255)) << "highlight";
    EXPECT_EQ(form.imBuffer.Pixel(8, 44), form.imTone.Pixel(0, 1)) << "the bass bar is shown";
    // The bass bar's columns 8 to 33 end before the knob, which covers 36 to 42. Rectangles leave
    // out their right and bottom edges.
    EXPECT_EQ(Part(form.imBuffer, {8, 52, 34, 55}), Part(form.imTone, {0, 0, 26, 3}));
}

TEST_F(Skin, StartingWhileMutedShowsTheDimmedDialBarsAndTrayIcon) {
    UseCard("full");
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_MUTE), {1});
    TfmMain& form = Start();
    EXPECT_TRUE(form.FMuted);
    EXPECT_EQ(Part(form.imBuffer, {8, 52, 34, 55}), Part(form.imToneMuted, {0, 0, 26, 3}));
    // Image 1 of ilVolume is the dimmed dial. The dial starts at (8, 62) in the window, so its
    // pixel (32, 1) appears at (40, 63).
    EXPECT_EQ(form.imBuffer.Pixel(40, 63), form.ilVolume.Image(1).Pixel(32, 1));
    EXPECT_EQ(Application.TrayIcon()->Image, form.ilMuted.Image(0));
    // A start is no reported change, so the indicator keeps the product name and does not say
    // Muted.
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Kestrelwave"));
}

// Changes from outside redraw only what they change; whatever came, with the mute look going
// and coming among them, the face is the one a whole new drawing of the same state makes.
TEST_F(Skin, OutsideChangesLeaveTheFaceAsAWholeDrawingOfTheirStateWouldBe) {
    for (const bool endMuted : {true, false}) {
        // Start builds the new form before its assignment destroys the old one, and UseCard
        // replaces the card under it, so the old form goes first. In the first pass there is none.
        Form.reset();
        UseCard("full");
        TfmMain& form = Start();
        FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {20000, 40000});
        FromOutside(MIXERCONTROL_CONTROLTYPE_TREBLE, {60000, 60000});
        FromOutside(MIXERCONTROL_CONTROLTYPE_MUTE, {1});
        FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {30000, 30000});
        FromOutside(MIXERCONTROL_CONTROLTYPE_MUTE, {0});
        FromOutside(MIXERCONTROL_CONTROLTYPE_BASS, {1000, 1000});
        if (endMuted)
            FromOutside(MIXERCONTROL_CONTROLTYPE_MUTE, {1});
        FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {50000, 10000});
        // A copy, for RefreshDisplay draws over the screen that it is compared with.
        gdi::TBitmap24 shown = Window().Screen();
        form.RefreshDisplay();
        // The indicator keeps the last readout; the new drawing shows the product name there.
        gdi::CopyRect(shown, SkinRects[rcIndicator].Left, SkinRects[rcIndicator].Top,
                      Window().Screen(), SkinRects[rcIndicator]);
        EXPECT_EQ(shown, Window().Screen()) << (endMuted ? "muted" : "sound on");
    }
}

TEST_F(Skin, ASliderKnobMovedToBothEndsAndBackLeavesNoTrace) {
    TfmMain& form = Start();
    const gdi::TBitmap24 withKnob = form.imBuffer;
    // With the first flag alone the knob is taken off and not drawn again, which gives the bare
    // face below it.
    form.ShowTreble(true, false, false, false);
    const gdi::TBitmap24 without = form.imBuffer;
    form.ShowTreble(false, true, true, false);
    // Both ends of the slider, then the starting place, 40, without which the final comparison of
    // the whole buffer could not hold.
    for (int x : {8, 72, 8, 40}) {
        // TrebleX already holds the new place when ShowTreble runs, so the old knob can be cleared
        // only from a place remembered elsewhere.
        form.TrebleX = x;
        form.ShowTreble(true, true, true, false);
        for (int other : {8, 40, 72})
            if (other != x) {
                // The 7 by 7 square a knob at that place would cover. The places are 32 apart, so
                // these squares do not overlap.
                EXPECT_EQ(Part(form.imBuffer, {other - 4, 41, other + 3, 48}),
                          Part(without, {other - 4, 41, other + 3, 48}))
                    << "knob at " << x << ", place " << other;
            }
    }
    EXPECT_EQ(form.imBuffer, withKnob);
}

TEST_F(Skin, TheVolumeKnobMovesAcrossThePadWithoutATrace) {
    TfmMain& form = Start();
    const gdi::TBitmap24 before = form.imBuffer;
    const TKnob start{form.VolumeX, form.VolumeY};
    // The left, right, top and bottom ends of the pad, each 32 pixels from its centre (39, 94),
    // then back to the start.
    for (const TKnob k : {TKnob{7, 94}, TKnob{71, 94}, TKnob{39, 62}, TKnob{39, 126}, start}) {
        form.VolumeX = k.X;
        form.VolumeY = k.Y;
        form.ShowVolume(true, true, true, true);
    }
    EXPECT_EQ(Part(form.imBuffer, {0, 58, 80, 134}), Part(before, {0, 58, 80, 134}));
    // 45000 of 65535 is 68.7 percent, rounded to 69.
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Volume 69"));
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), IndicatorShowing(form, "Volume 69"))
        << "the indicator goes to the screen at once";
}

TEST_F(Skin, MutingFromOutsideDimsTheDialAndBarsUnderTheKnobsAndSaysSo) {
    TfmMain& form = Start();
    const int repaints = Window().Repaints;
    const TKnob knob{form.VolumeX, form.VolumeY};
    FromOutside(MIXERCONTROL_CONTROLTYPE_MUTE, {1});
    EXPECT_TRUE(form.FMuted);
    // The mute look changes the dial and both bars, and one paint of the whole window has to cover
    // them all.
    EXPECT_EQ(Window().Repaints, repaints + 1);
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), knob);
    EXPECT_EQ(Part(form.imBuffer, {8, 52, 34, 55}), Part(form.imToneMuted, {0, 0, 26, 3}));
    EXPECT_EQ(form.imBuffer.Pixel(40, 63), form.ilVolume.Image(1).Pixel(32, 1));
    // The volume knob starts 3 pixels left of and above its point, so its white pixel (2, 2) is at
    // (X - 1, Y - 1).
    EXPECT_EQ(form.imBuffer.Pixel(knob.X - 1, knob.Y - 1), Rgb(255, 255, 255)) << "knob on top";
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), IndicatorShowing(form, "Muted"));
    EXPECT_EQ(Application.TrayIcon()->Image, form.ilMuted.Image(0));

    FromOutside(MIXERCONTROL_CONTROLTYPE_MUTE, {0});
    EXPECT_FALSE(form.FMuted);
    EXPECT_EQ(Part(form.imBuffer, {8, 52, 34, 55}), Part(form.imTone, {0, 0, 26, 3}));
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), IndicatorShowing(form, "Volume 69"));
    EXPECT_EQ(Application.TrayIcon()->Image, form.ilOriginal.Image(0));
}

TEST_F(Skin, TheIndicatorShowsTheGoldenPicturesOfItsTexts) {
    TfmMain& form = Start();
    struct TGolden {
        const char* Text;
        const char* Picture;
    };
    // The at sign is shown as a small d: the indicator's text is put in upper case, and the
    // charset's cell for that sign holds the d, so @B reads dB.
    for (const TGolden g : {TGolden{"Volume 69", "volume-69"}, TGolden{"Muted", "muted"},
                            TGolden{"Treble -14 @B", "treble-minus-14"}}) {
        form.DrawIndicatorText(g.Text);
        EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), Golden(form, g.Picture))
            << g.Text;
    }
}

TEST_F(Skin, AnOutsideChangeWaitsWhileTheButtonIsHeld) {
    TfmMain& form = Start();
    const gdi::TBitmap24 before = form.imBuffer;
    const int repaints = Window().Repaints, partialRepaints = Window().PartialRepaints;
    form.MouseIsDown = true;
    FromOutside(MIXERCONTROL_CONTROLTYPE_BASS, {0});
    EXPECT_EQ(form.BassX, 40);
    EXPECT_EQ(form.imBuffer, before);
    EXPECT_EQ(Window().Repaints, repaints);
    EXPECT_EQ(Window().PartialRepaints, partialRepaints);
    EXPECT_EQ(form.Mixer->GetControlValue(mcBass, 0), 0) << "the cache follows anyway";

    form.MouseIsDown = false;
    const int copies = Window().ScreenCopies;
    FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {65535, 0});
    // The bass change held back earlier is shown together with the volume: 0 is the slider's left
    // end, 8.
    EXPECT_EQ(form.BassX, 8);
    // Only the left channel sounds, so the knob is at the left end. The mean of 65535 and 0 is
    // half, hence the middle row, 94, and the readout 50.
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), (TKnob{7, 94}));
    // One paint of the two knobs that moved, their old and new places, with the readout.
    EXPECT_EQ(Window().Repaints, repaints);
    // A repaint of several rectangles counts once, so the old and new places must be handed over
    // in one call.
    EXPECT_EQ(Window().PartialRepaints, partialRepaints + 1);
    EXPECT_EQ(Window().ScreenCopies, copies) << "the readout goes with that paint, not before it";
    EXPECT_EQ(Window().Screen(), form.imBuffer);
    EXPECT_EQ(form.imBuffer.Pixel(8 - 2, 52), Rgb(255, 255, 255));
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), IndicatorShowing(form, "Volume 50"))
        << "a reported change shows the volume with the knobs";
}

TEST_F(Skin, AnOutsideChangeTooSmallToShowPaintsNothingUnlessTheIndicatorShowsOtherText) {
    TfmMain& form = Start();
    FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {30000, 30000});
    const TKnob knob{form.VolumeX, form.VolumeY};
    const int repaints = Window().Repaints, partialRepaints = Window().PartialRepaints;
    // 20 more is far below the 1024 values of a pixel, and 30000 and 30020 are 45.78 and 45.81
    // percent, both shown as 46.
    FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {30020, 30020});
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), knob);
    EXPECT_EQ(Window().PartialRepaints, partialRepaints);
    EXPECT_EQ(Window().Repaints, repaints);
    EXPECT_EQ(Window().Screen(), form.imBuffer);

    // Another text in the indicator makes the readout differ although the knob again stays, and
    // that alone must cause the paint.
    form.DrawIndicatorText("Kestrelwave");
    FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {30040, 30040});
    EXPECT_EQ(Window().PartialRepaints, partialRepaints + 1);
    EXPECT_EQ(Window().Screen(), form.imBuffer);
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), IndicatorShowing(form, "Volume 46"));
}

// Every change the mixer reports shows its readout with the mute look: the volume, or "Muted".
struct TReadoutCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    std::function<void(TfmMain&, winmm::TSimulatedCard&)> Change;
    const char* Readout;
};

class Readouts : public Skin, public testing::WithParamInterface<TReadoutCase> {};

TEST_P(Readouts, FollowEveryReportedChange) {
    TfmMain& form = Start();
    form.FNormalizeVolume = true;
    form.StorePreset(2); // 45000 on both channels
    // 13107 is 20 percent, a figure that no case expects. The preset is stored before this, so
    // recalling it does change the values.
    FromOutside(MIXERCONTROL_CONTROLTYPE_VOLUME, {13107, 13107});
    form.DrawIndicatorText("Kestrelwave");
    Window().Repaint();
    GetParam().Change(form, *Card);
    Application.ProcessMessages();
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]),
              IndicatorShowing(form, GetParam().Readout));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Readouts,
    testing::Values(
        TReadoutCase{"OutsideVolume",
                     [](TfmMain&, winmm::TSimulatedCard& card) {
                         card.ChangeFromOutside(card.ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                                               MIXERCONTROL_CONTROLTYPE_VOLUME),
                                                {39321, 39321});
                     },
                     "Volume 60"},
        TReadoutCase{"OutsideMute",
                     [](TfmMain&, winmm::TSimulatedCard& card) {
                         card.ChangeFromOutside(card.ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                                               MIXERCONTROL_CONTROLTYPE_MUTE),
                                                {1});
                     },
                     "Muted"},
        TReadoutCase{"Normalize", [](TfmMain& form, winmm::TSimulatedCard&) { form.Normalize(); },
                     "Volume 50"},
        TReadoutCase{"RecallThatChangedValues",
                     [](TfmMain& form, winmm::TSimulatedCard&) { form.RecallPreset(2); },
                     "Volume 69"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Skin, OnACardWithoutToneControlsOnlyTheVolumeKnobIsDrawn) {
    UseCard("notone");
    TfmMain& form = Start();
    EXPECT_EQ(form.TrebleX, 40);
    form.ShowTreble(true, true, true, true);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Kestrelwave"));
    EXPECT_EQ(Part(form.imBuffer, {8, 43, 72, 46}), form.imTone) << "no knob on the bar";
}

TEST_F(Skin, ControlsAndNormalizeWriteTheMixer) {
    TfmMain& form = Start();
    // The knobs are placed directly and ApplyToMixer turns them into values. 72 is 64 pixels from
    // the left end, and 64 × 1023 (65535 div 64) gives 65472, a little short of the maximum.
    form.TrebleX = 72;
    form.VolumeX = 39;
    form.VolumeY = 94;
    form.ApplyToMixer();
    EXPECT_EQ(Card->Values(Control(MIXERCONTROL_CONTROLTYPE_TREBLE)), (std::vector<DWORD>{65472}));
    EXPECT_EQ(Card->Values(Control(MIXERCONTROL_CONTROLTYPE_VOLUME)),
              (std::vector<DWORD>{32758, 32758}));
    Card->ClearCalls();
    form.ApplyToMixer();
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 3u) << "treble, bass, volume; not mute";

    form.ToggleMute();
    EXPECT_TRUE(form.FMuted);
    EXPECT_EQ(Card->Values(Control(MIXERCONTROL_CONTROLTYPE_MUTE)), (std::vector<DWORD>{1}));

    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {20000, 40000});
    Application.ProcessMessages();
    form.Normalize();
    EXPECT_EQ(Card->Values(Control(MIXERCONTROL_CONTROLTYPE_VOLUME)),
              (std::vector<DWORD>{32767, 32767}));
    EXPECT_EQ(Card->Values(Control(MIXERCONTROL_CONTROLTYPE_BASS)), (std::vector<DWORD>{32767}));
    // The balance now stays at about 1 to 2 while the mean goes to the middle: 21845 and 43689 add
    // up to 65534, half of which is 32767.
    form.FNormalizeBalance = false;
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {20000, 40000});
    Application.ProcessMessages();
    form.Normalize();
    EXPECT_EQ(Card->Values(Control(MIXERCONTROL_CONTROLTYPE_VOLUME)),
              (std::vector<DWORD>{21845, 43689}));
}

TEST_F(Skin, MuteFromTheMenuTogglesTheCardAndTheDisplayFollowsItsReport) {
    TfmMain& form = Start();
    ui::TPopupMenu::Choose(form.miMute);
    EXPECT_EQ(Card->Values(Control(MIXERCONTROL_CONTROLTYPE_MUTE)), (std::vector<DWORD>{1}));
    // The card is muted already, but its report still waits in the queue, and the indicator must
    // not run ahead of it.
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Kestrelwave"));
    Application.ProcessMessages();
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Muted"));
}

struct TSetterCase {
    const char* Name;
    void (TfmMain::*Setter)(gdi::TColor);
};

class ColourSetter : public Skin, public testing::WithParamInterface<TSetterCase> {};

TEST_P(ColourSetter, RedrawsStoresItsOwnValueAndDoesNothingForTheSameColour) {
    TfmMain& form = Start();
    const gdi::TBitmap24 before = form.imBuffer;
    (form.*GetParam().Setter)(Rgb(10, 20, 30));
    const reg::TRegKey* colours = Key(layout::ColorsKey);
    // The start writes no defaults here, and a setter leaves the other colours out. Asserted,
    // since the next lines index the list.
    ASSERT_EQ(colours->Values.size(), 1u);
    EXPECT_EQ(colours->Values[0].first, GetParam().Name);
    EXPECT_EQ(colours->Values[0].second, TRegValue::Dword(Rgb(10, 20, 30)));
    EXPECT_FALSE(form.imBuffer == before) << "the skin shows the new colour";
    EXPECT_EQ(Window().Screen(), form.imBuffer);

    const int commits = Store.Commits, repaints = Window().Repaints;
    const gdi::TBitmap24 now = form.imBuffer;
    (form.*GetParam().Setter)(Rgb(10, 20, 30));
    EXPECT_EQ(Store.Commits, commits);
    EXPECT_EQ(Window().Repaints, repaints);
    EXPECT_EQ(form.imBuffer, now);
}

INSTANTIATE_TEST_SUITE_P(
    Roles, ColourSetter,
    testing::Values(TSetterCase{"FBkgColor", &TfmMain::SetBkgColor},
                    TSetterCase{"FPresetsColor", &TfmMain::SetPresetsColor},
                    TSetterCase{"FSliderColor", &TfmMain::SetSliderColor},
                    TSetterCase{"FHighColor", &TfmMain::SetHighColor},
                    TSetterCase{"FMidColor", &TfmMain::SetMidColor},
                    TSetterCase{"FLowColor", &TfmMain::SetLowColor},
                    TSetterCase{"FIndicatorBkgColor", &TfmMain::SetIndicatorBkgColor},
                    TSetterCase{"FIndicatorFrgColor", &TfmMain::SetIndicatorFrgColor}));

TEST_F(Skin, TheStoredColoursComeBackAtTheNextStart) {
    TfmMain& form = Start();
    form.SetHighColor(Rgb(1, 2, 3));
    form.SetIndicatorFrgColor(Rgb(4, 5, 6));
    // Destroys the form, so the reference to it is dead from here on. The store belongs to the
    // fixture and carries the colours over.
    Exit();
    TfmMain& again = Start();
    EXPECT_EQ(again.FHighColor, Rgb(1, 2, 3));
    EXPECT_EQ(again.FIndicatorFrgColor, Rgb(4, 5, 6));
    EXPECT_EQ(again.imTone.Pixel(63, 0), Rgb(1, 2, 3));
}

TEST_F(Skin, TheKnobKeepsItsWhiteHighlightWhateverTheSliderColour) {
    TfmMain& form = Start();
    // Black scales every channel to 0, so a white pixel can only come from a highlight that the
    // colour does not touch.
    form.SetSliderColor(0);
    EXPECT_EQ(form.imKnob.Pixel(2, 2), Rgb(255, 255, 255));
    EXPECT_EQ(form.imKnob.Pixel(3, 3), 0u);
    EXPECT_EQ(form.imBuffer.Pixel(form.TrebleX - 2, 43), Rgb(255, 255, 255));
}

TEST_F(Skin, ALevelColourChangedWhileMutedShowsTheNewDialDimmed) {
    TfmMain& form = Start();
    FromOutside(MIXERCONTROL_CONTROLTYPE_MUTE, {1});
    form.SetLowColor(Rgb(0, 0, 255));
    EXPECT_EQ(form.imTone.Pixel(0, 0), Rgb(0, 0, 255));
    // The dimmed bar shows (255 div 4) × 3 = 189.
    EXPECT_EQ(form.imBuffer.Pixel(8, 52), Rgb(0, 0, 189));
    // The mute report had put Muted there; the recolouring draws the face anew with the product
    // name.
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Kestrelwave"));
}

TEST_F(Skin, TheStoreLatchShowsThroughAButtonsRecolourButNotABackgroundOne) {
    TfmMain& form = Start();
    form.StoreMode = true;
    form.SetPresetsColor(Rgb(200, 0, 0));
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcStore]),
              Part(form.imPresets, SkinRects[rcStoreDown]));
    // A new background draws the whole face with the button up, although StoreMode itself stays
    // on.
    form.SetBkgColor(Rgb(0, 0, 200));
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcStore]), Part(form.imPresets, SkinRects[rcStoreUp]));
    EXPECT_TRUE(form.StoreMode);
}

struct TTextCase {
    const char* Text;
    const char* Places;
};

class IndicatorPlacesOf : public testing::TestWithParam<TTextCase> {};

TEST_P(IndicatorPlacesOf, ThirteenUpperCasePlaces) {
    EXPECT_EQ(IndicatorText(GetParam().Text), GetParam().Places);
}

// The input is UTF-8 and the places are one byte each: ü becomes DC, the capital Ü, while ß has no
// capital in Latin-1 and stays DF. The literal is split after DF because the E would be read as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(Texts, IndicatorPlacesOf,
                         testing::Values(TTextCase{"Kestrelwave", "KESTRELWAVE  "},
                                         TTextCase{"Treble -14 @B", "TREBLE -14 @B"},
                                         TTextCase{"Twelve chars", "TWELVE CHARS "},
                                         TTextCase{"A hint of twenty char", "A HINT OF TWE"},
                                         TTextCase{"", "             "},
                                         TTextCase{"Grüße", "GR\xDC\xDF"
                                                            "E        "},
                                         TTextCase{"\xC3\xA9t\xC3\xA9 {x}",
                                                   "\xC9T\xC9 {X}      "}));

TEST(IndicatorGlyphs, CharactersWithoutACellStayBlank) {
    TSkinImages skin;
    SetCharsetBackground(skin.imPreCharset, skin.imCharset, Rgb(0, 128, 0));
    SetCharsetForeground(skin.imPreCharset, skin.imCharset, Rgb(0, 255, 0));
    gdi::TBitmap24 blank(80, 134), odd(80, 134);
    DrawIndicatorGlyphs(blank, skin.imCharset, std::string(13, ' '), Rgb(0, 128, 0));
    // The charset has 64 cells, 32 to a row from the space on, so codes 32 to 95. The brace, C9
    // and 7F lie above and 01 below, and C9 is negative where char is signed.
    DrawIndicatorGlyphs(odd, skin.imCharset,
                        "{\xC9\x01\x7F"
                        "         ",
                        Rgb(0, 128, 0));
    EXPECT_EQ(odd, blank);
    gdi::TBitmap24 d(80, 134);
    DrawIndicatorGlyphs(d, skin.imCharset, "@            ", Rgb(0, 128, 0));
    // The at sign is 32 codes after the space, so its cell starts the second row at (0, 8). The
    // indicator's first place is at (8, 16).
    EXPECT_EQ(Part(d, {8, 16, 12, 23}), Part(skin.imCharset, {0, 8, 4, 15}));
}

TEST(Readouts, ToneAndVolumeFigures) {
    // The figures run from -14 to 15, which is 29 steps. A range of 28 has not even one value to a
    // step, and the readout is then 0.
    EXPECT_EQ(ToneReadout("Bass", 32768, 0, 65535), "Bass 0 @B");
    EXPECT_EQ(ToneReadout("Bass", 0, 0, 65535), "Bass -14 @B");
    EXPECT_EQ(ToneReadout("Treble", 65535, 0, 65535), "Treble 15 @B");
    EXPECT_EQ(ToneReadout("Treble", 20, 0, 28), "Treble 0 @B") << "too narrow to divide";
    EXPECT_EQ(VolumePercent(65535, 65535, 0, 65535), 100);
    EXPECT_EQ(VolumePercent(0, 0, 0, 65535), 0);
    EXPECT_EQ(VolumePercent(5, 5, 0, 0), 0) << "an empty range";
}

} // namespace
