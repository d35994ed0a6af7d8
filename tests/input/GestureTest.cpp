// Gesture scripts on a whole applet: the pointer as a person moves it over the headless window,
// with the driver calls and the skin that follow.
#include "skin/Indicator.h"
#include "skin/SkinRects.h"
#include "tests/support/AppletFixture.h"
#include "tests/support/SkinPictures.h"

namespace {

// Starts the applet on a named card profile and reads results from two places: the values the card
// holds and the pixels the window shows.
class Gesture : public AppletTest {
protected:
    TfmMain& StartOn(const std::string& profile) {
        UseCard(profile);
        TfmMain& form = Start();
        // Drops the calls made by starting, so counts in the tests begin with the first gesture.
        Card->ClearCalls();
        return form;
    }
    DWORD Control(DWORD type) {
        return Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, type);
    }
    std::vector<DWORD> Values(DWORD type) { return Card->Values(Control(type)); }
    // Recognises the text by its pixels: the candidates are rendered in turn and compared with the
    // indicator's part of the screen. A text outside the list, such as a level readout, gives
    // "(something else)"; tests of those compare with Shown themselves.
    std::string Indicator() {
        for (const std::string text :
             {"Kestrelwave", "Stored", "Not stored", "Muted", "Treble", "Treble - na", "Bass - na",
              "Volume/Bal", "Drag", "Preset 2", "Preset 3", "Evening"})
            if (Part(Window().Screen(), SkinRects[rcIndicator]) == Shown(text))
                return text;
        return "(something else)";
    }
    gdi::TBitmap24 Shown(const std::string& text) { return IndicatorShowing(*Form, text); }
    void Click(int x, int y) {
        Window().Press(x, y);
        Window().Release(x, y);
    }
};

TEST_F(Gesture, ADragOnThePadWritesTheMixerOnEveryStep) {
    TfmMain& form = StartOn("full");
    // (39, 94) is the middle of the pad, whose rim is 32 away; both sides get 32758, about half of
    // 65535.
    Window().Press(39, 94);
    EXPECT_TRUE(form.MouseIsDown);
    EXPECT_EQ(form.PressedRegion, hrVolume);
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 3u) << "treble, bass and volume";
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{32758, 32758}));
    Window().Move(39, 62);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{64974, 64974}));
    // The pointer is 61 right of the middle, and the knob stops at 39 + 32 = 71. The first side
    // falls to 541 while the second stays at 64974, so their mean is back at about half.
    Window().Move(100, 94);
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), (TKnob{71, 94})) << "kept on the rim";
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{541, 64974}));
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 9u);
    // The echo of the writes does not pull the knob back while the button is held.
    Application.ProcessMessages();
    EXPECT_EQ(form.VolumeX, 71);
    // The readout shows the mixer's values as they were before this step's write.
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), Shown("Volume 99"));
    // Released away from the last move, to tell the release point from the knob: neither the knob
    // nor the card follows it.
    Window().Release(60, 70);
    EXPECT_FALSE(form.MouseIsDown);
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 9u) << "a release writes nothing";
    // The face settles on what the mixer reports: the knob and the readout of the last write.
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), (TKnob{71, 94}));
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), Shown("Volume 50"));
    EXPECT_EQ(Window().Screen(), form.imBuffer);

    // A tone click then writes the volume that was drawn and written, not the release point.
    Click(40, 44);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{541, 64974}));
}

TEST_F(Gesture, AClickOnATrackOrThePadEndsWithTheReadoutOfTheMixer) {
    // The notification of the press's write arrives while the button is held and is dropped.
    struct TCase {
        int X, Y;
        const char* Readout;
    };
    // Two track ends and the top of the pad: column 72 is the upper end of the treble, column 8
    // the lower end of the bass.
    for (const TCase& c :
         {TCase{72, 44, "Treble 14 @B"}, TCase{8, 53, "Bass -14 @B"}, TCase{39, 62, "Volume 99"}}) {
        // A fresh applet per case, closed by Exit below, so no case starts from the positions of
        // the one before.
        StartOn("full");
        Window().Press(c.X, c.Y);
        // Without this turn of the loop the notification would come after the release and could
        // correct the readout by itself.
        Application.ProcessMessages();
        Window().Release(c.X, c.Y);
        EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), Shown(c.Readout)) << c.Readout;
        Exit();
    }
}

TEST_F(Gesture, AfterAFailedActivationNoGestureWritesTheCard) {
    UseCard("full");
    Card->FailCall("mixerGetControlDetails", MMSYSERR_NODRIVER);
    TfmMain& form = Start();
    Card->ClearCalls();
    // A tone track, the pad and the Normalize button in turn. Normalize is also called directly
    // below, since the refusal must not depend on the mouse.
    Click(20, 44);
    Click(39, 80);
    Window().Press(8, 62);
    Window().Release(8, 62);
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 0u)
        << "the ranges were never set, so the positions mean nothing";
    form.Normalize();
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 0u);
}

TEST_F(Gesture, EachDragStepIsOnePaintOfWhatChanged) {
    TfmMain& form = StartOn("full");
    // Pad, treble track and bass track; (100, 94) lies beyond the rim, so a clamped step is
    // counted too.
    for (const auto& [press, moves] :
         {std::pair{TKnob{39, 94}, std::vector<TKnob>{{39, 70}, {60, 80}, {100, 94}}},
          std::pair{TKnob{40, 44}, std::vector<TKnob>{{10, 44}, {72, 44}}},
          std::pair{TKnob{40, 53}, std::vector<TKnob>{{60, 53}}}}) {
        Window().Press(press.X, press.Y);
        for (const TKnob& to : moves) {
            const int whole = Window().Repaints, partial = Window().PartialRepaints,
                      copies = Window().ScreenCopies;
            Window().Move(to.X, to.Y);
            EXPECT_EQ(Window().PartialRepaints, partial + 1) << to.X << "," << to.Y;
            EXPECT_EQ(Window().Repaints, whole) << "no paint of the whole window";
            EXPECT_EQ(Window().ScreenCopies, copies) << "the readout goes out with the knob";
            // The whole screen is compared with the buffer: a change drawn outside the painted
            // part would show as a difference.
            EXPECT_EQ(Window().Screen(), form.imBuffer) << "nothing that changed was missed";
        }
        Window().Release(moves.back().X, moves.back().Y);
    }
}

TEST_F(Gesture, ShiftKeepsTheColumnAndTheMiddleSnapsToTheCentre) {
    TfmMain& form = StartOn("full");
    Window().Press(50, 100);
    Window().Move(60, 80, ui::ssShift);
    // Column 50 of the press is kept and the row alone follows the pointer.
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), (TKnob{50, 80}));
    Window().Move(60, 62, ui::ssShift);
    // (50, 62) is 11 and 32 from the middle, 33.8 in a straight line; scaled back to 32 that
    // rounds to (49, 64).
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), (TKnob{49, 64})) << "pulled onto the rim";
    // The column kept is now the knob's own 49, not the 50 of the press. (49, 40) is 10 and 54
    // from the middle and scales to (45, 63); the same move again starts from 45 and ends at 43,
    // so repeated moves creep inwards.
    Window().Move(60, 40, ui::ssShift);
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), (TKnob{45, 63})) << "sliding to the centre";
    Window().Move(60, 40, ui::ssShift);
    EXPECT_EQ((TKnob{form.VolumeX, form.VolumeY}), (TKnob{43, 62}));
    // Without Shift, columns within 4 of the middle, 39, snap to it; 44 is the first on the right
    // that does not.
    for (int x = 35; x <= 43; ++x) {
        Window().Move(x, 90);
        EXPECT_EQ(form.VolumeX, 39) << x;
    }
    Window().Move(44, 90);
    EXPECT_EQ(form.VolumeX, 44);
    Window().Release(44, 90);
}

TEST_F(Gesture, TheTrebleTrackClampsAndWritesWithoutShowingItsHint) {
    TfmMain& form = StartOn("full");
    Window().Press(40, 44);
    Window().Move(-20, 44);
    EXPECT_EQ(form.TrebleX, 8);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_TREBLE), (std::vector<DWORD>{0}));
    // The readout trails by one step, so it still shows the middle, where the press was.
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), Shown("Treble 0 @B"));
    // Row 10 is far off the track, but the press decides which control a drag moves. 65472 is 64
    // columns, from 8 to 72, of 1023 each.
    Window().Move(200, 10);
    EXPECT_EQ(form.TrebleX, 72);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_TREBLE), (std::vector<DWORD>{65472}));
    // The echo is dropped while the button is held, so the readout keeps the -14 of the step
    // before, although the treble is now at its upper end.
    Application.ProcessMessages();
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), Shown("Treble -14 @B"));
    Window().Release(200, 10);
}

TEST_F(Gesture, ATrackOfAMissingControlChangesNothingButStillRepaints) {
    TfmMain& form = StartOn("notone");
    const int repaints = Window().Repaints;
    Window().Press(20, 44);
    Window().Move(30, 44);
    Window().Release(30, 44);
    EXPECT_EQ(form.TrebleX, 40);
    // The volume and the bass are not written either, although a press on a track that has its
    // control writes all three.
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 0u);
    EXPECT_EQ(Window().Repaints, repaints + 3);
}

TEST_F(Gesture, MinimizeHidesOnlyWhenReleasedOnItsButton) {
    TfmMain& form = StartOn("full");
    Window().Press(70, 7);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcMinimize]),
              Part(form.imMinimize, SkinRects[rcMinimizeDown]));
    Window().Move(20, 100);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcMinimize]),
              Part(form.imMinimize, SkinRects[rcMinimizeUp]))
        << "it pops out while the pointer is off it";
    // Coming back over the button pushes it in again, so the press is remembered while the pointer
    // is away.
    Window().Move(71, 8);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcMinimize]),
              Part(form.imMinimize, SkinRects[rcMinimizeDown]));
    Window().Release(20, 100);
    EXPECT_TRUE(Window().Visible());
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcMinimize]),
              Part(form.imMinimize, SkinRects[rcMinimizeUp]));
    Click(70, 7);
    EXPECT_FALSE(Window().Visible());
    EXPECT_EQ(form.miMinimize.Caption, "Restore");
}

TEST_F(Gesture, MuteTogglesOnlyOnItsButtonWhileNormalizeActsWhereverReleased) {
    TfmMain& form = StartOn("full");
    Window().Press(70, 62);
    EXPECT_EQ(Part(form.imBuffer, {61, 59, 75, 73}).Pixel(8, 3), form.ilMute.Image(1).Pixel(8, 3));
    Window().Release(40, 20);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_MUTE), (std::vector<DWORD>{0}));
    Click(70, 62);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_MUTE), (std::vector<DWORD>{1}));

    // Two unequal sides, to show that Normalize does not average them: the mean would be 30000,
    // but both become 32767, half of 65535 rounded down.
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {20000, 40000});
    Application.ProcessMessages();
    Window().Press(8, 62);
    Window().Release(60, 120);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{32767, 32767}));
    EXPECT_EQ(Part(form.imBuffer, {5, 59, 19, 73}).Pixel(3, 3),
              form.ilNormalize.Image(0).Pixel(3, 3));
}

TEST_F(Gesture, AFaceDragIsTheWindowSystemsMoveAndTheNextMoveEndsTheGesture) {
    TfmMain& form = StartOn("full");
    Window().Press(2, 40);
    EXPECT_EQ(form.PressedRegion, hrDrag);
    EXPECT_EQ(Window().SystemMoves, 1);
    EXPECT_TRUE(form.MouseIsDown);
    // The window system keeps the release; the button is up when the pointer next moves.
    Window().LeftButton = false;
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_BASS), {0});
    Application.ProcessMessages();
    EXPECT_EQ(form.BassX, 40) << "still held, as far as the applet knows";
    Window().Move(2, 40);
    EXPECT_FALSE(form.MouseIsDown);
    // Another value, since only a change is reported.
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_BASS), {1});
    Application.ProcessMessages();
    EXPECT_EQ(form.BassX, 8);
}

TEST_F(Gesture, TheSecondaryButtonMakesNoGesture) {
    TfmMain& form = StartOn("full");
    // The primary button hides the window at this very point, so the secondary one has a visible
    // effect to leave out.
    Click(70, 7);
    Window().Show();
    Window().Press(70, 7, 0, ui::TMouseButton::mbRight);
    Window().Release(70, 7, 0, ui::TMouseButton::mbRight);
    EXPECT_TRUE(Window().Visible());
    EXPECT_FALSE(form.MouseIsDown);
    Window().Press(39, 94, 0, ui::TMouseButton::mbRight);
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 0u);
}

TEST_F(Gesture, HoveringSetsTheHintTheIndicatorAndTheTooltip) {
    TfmMain& form = StartOn("notone");
    form.FPresetNames[2] = "Evening";
    Window().Move(40, 44);
    EXPECT_EQ(Window().Hint(), "Treble - na");
    EXPECT_EQ(Window().TooltipRestarts, 1);
    Application.ProcessMessages();
    EXPECT_EQ(Indicator(), "Treble - na");
    Window().Move(41, 45);
    EXPECT_EQ(Window().TooltipRestarts, 1) << "same region, same tooltip";
    Window().Move(40, 53);
    Application.ProcessMessages();
    EXPECT_EQ(Indicator(), "Bass - na");
    Window().Move(35, 30);
    Application.ProcessMessages();
    EXPECT_EQ(Indicator(), "Evening");
    Window().Move(2, 40);
    Application.ProcessMessages();
    EXPECT_EQ(Indicator(), "Drag");
    EXPECT_EQ(Window().TooltipRestarts, 4);
    Window().Leave();
    Application.ProcessMessages();
    EXPECT_EQ(Indicator(), "Kestrelwave");
}

TEST_F(Gesture, LeavingDuringADragKeepsTheIndicatorsText) {
    StartOn("full");
    Window().Press(40, 44);
    Window().Move(100, 44);
    Window().Leave();
    EXPECT_EQ(Part(Window().Screen(), SkinRects[rcIndicator]), Shown("Treble 0 @B"));
    Window().Release(100, 44);
    Window().Leave();
    EXPECT_EQ(Indicator(), "Kestrelwave");
}

TEST_F(Gesture, AMixerErrorDuringADragGoesToTheErrorBoxAndTheProgramGoesOn) {
    TfmMain& form = StartOn("full");
    // Skips no call and fails one, so the press meets the error and the move after it writes as
    // usual.
    Card->FailCall("mixerSetControlDetails", MMSYSERR_INVALHANDLE, 0, 1);
    Window().Press(40, 44);
    EXPECT_EQ(
        Application.ErrorBoxes,
        (std::vector<std::string>{
            "Multimedia System Error 5 - Device handle is invalid in mixerSetControlDetails"}));
    Window().Move(50, 44);
    Window().Release(50, 44);
    EXPECT_EQ(form.TrebleX, 50);
    EXPECT_EQ(Application.ErrorBoxes.size(), 1u);
}

TEST_F(Gesture, StoreLatchesAndThePresetStoresOrRecalls) {
    TfmMain& form = StartOn("full");
    // Unequal sides, so that a swap of left and right would show in the stored values.
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {20000, 40000});
    Application.ProcessMessages();
    Click(10, 30);
    EXPECT_TRUE(form.StoreMode);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcStore]),
              Part(form.imPresets, SkinRects[rcStoreDown]));
    Window().Press(40, 32);
    Window().Release(70, 120); // a preset acts wherever it is released
    EXPECT_FALSE(form.StoreMode);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcStore]), Part(form.imPresets, SkinRects[rcStoreUp]));
    EXPECT_EQ(Indicator(), "Stored");
    const std::string preset2 = layout::PresetKey(2);
    EXPECT_EQ(*Value(preset2, "Name"), reg::TRegValue::String("Preset 2"));
    EXPECT_EQ(*Value(preset2, "LeftVolume"), reg::TRegValue::Dword(20000));
    EXPECT_EQ(*Value(preset2, "RightVolume"), reg::TRegValue::Dword(40000));
    EXPECT_EQ(*Value(preset2, "Treble"), reg::TRegValue::Dword(32768));
    // The mute control itself reads 0 when the sound is on, so the stored number is its inverse.
    EXPECT_EQ(*Value(preset2, "Mute"), reg::TRegValue::Dword(1)) << "1 is sound on";

    // Store pressed twice is no latch: preset 2 is recalled.
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {1, 2});
    Application.ProcessMessages();
    Click(10, 30);
    Click(10, 30);
    EXPECT_FALSE(form.StoreMode);
    Click(40, 32);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{20000, 40000}));
    EXPECT_EQ(Indicator(), "Preset 2");
}

} // namespace
