// A whole applet on a real ALSA device with the headless desktop: what a gesture, a menu command
// or a preset recall writes shows on the face and the tray icon at once, as on the simulated
// card. Each test executable runs these on its own device.
#include "tests/alsa/AlsaAppletTest.h"

#include "model/VolumeMapping.h"
#include "platform/winmm/alsa/AlsaCard.h"
#include "skin/SkinRects.h"
#include "tests/support/SkinPictures.h"

// The form is given no card, so the driver has to be installed before the form is built. The
// parameter is a factory that makes the device in this test's own folder, and the device's name is
// what the card is opened with.
void AlsaApplet::SetUp() {
    Device = GetParam()(Folder.Path());
    Card = winmm::AlsaCard(Application, Device->Name());
    Installation = std::make_unique<winmm::TMixerDriverInstallation>(*Card);
    Application.SetTitle("Kestrelwave");
    Form = std::make_unique<TfmMain>(Application, Store);
    Application.Run(Form->Window());
    // The device's own echo of the start, if any, is over before the test acts.
    Application.WaitForEvents(100);
}

// Takes down in reverse order: the form works through the installed driver, and the installation
// refers to the card. The form may be missing if SetUp stopped early. Device and Folder follow as
// members; Folder is declared first, so it outlives the device made in it.
void AlsaApplet::TearDown() {
    if (Form)
        Form->miExitClick();
    Form.reset();
    Installation.reset();
    Card.reset();
}

bool AlsaApplet::FaceShowsMuted() const {
    const TfmMain& form = *Form;
    const auto& screen = Application.MainWindow()->Screen();
    // The strip of 26 by 3 pixels lies in the lower tone groove and is compared with the start of
    // the muted bar. The dial pixel implies an image placed at (8, 62): 40 - 32 = 8 and 63 - 1 =
    // 62.
    return Part(screen, {8, 52, 34, 55}) == Part(form.imToneMuted, {0, 0, 26, 3}) &&
           screen.Pixel(40, 63) == form.ilVolume.Image(1).Pixel(32, 1) &&
           Part(screen, SkinRects[rcIndicator]) == IndicatorShowing(form, "Muted") &&
           Application.TrayIcon()->Image == form.ilMuted.Image(0);
}

bool AlsaApplet::FaceShowsSoundOn() const {
    const TfmMain& form = *Form;
    const auto& screen = Application.MainWindow()->Screen();
    return Part(screen, {8, 52, 34, 55}) == Part(form.imTone, {0, 0, 26, 3}) &&
           Application.TrayIcon()->Image == form.ilOriginal.Image(0);
}

bool AlsaApplet::ScreenShowsKnobs() const {
    const TfmMain& form = *Form;
    const auto& screen = Application.MainWindow()->Screen();
    // Comparing the drawn position with the current one catches a knob that moved in the state but
    // was not painted again, which a screen equal to its buffer would not show.
    return screen == form.imBuffer && form.DrawnVolumeX == form.VolumeX &&
           form.DrawnVolumeY == form.VolumeY &&
           screen.Pixel(form.VolumeX - 1, form.VolumeY - 1) == gdi::Rgb(255, 255, 255);
}

void AlsaApplet::Drag(int fromX, int fromY, int toX, int toY) {
    Application.MainWindow()->Press(fromX, fromY);
    Application.MainWindow()->Move(toX, toY);
    Application.MainWindow()->Release(toX, toY);
}

void AlsaApplet::Click(int x, int y) {
    Application.MainWindow()->Press(x, y);
    Application.MainWindow()->Release(x, y);
}

// The current volume is read and written back, so no difference in value can be what causes the
// notification.
TEST_P(AlsaApplet, AWriteIsNotifiedToEveryHandleEvenWhenItChangesNothing) {
    std::vector<TMixerControlType> changes;
    Form->Mixer->OnControlChange = [&](TMidiMixer&, TMixerControlType slot) {
        changes.push_back(slot);
    };
    const TStereoValue volume{Form->Mixer->GetControlValue(mcMasterVolume, 0),
                              Form->Mixer->GetControlValue(mcMasterVolume, 1)};
    Form->Mixer->SetStereoValue(mcMasterVolume, volume);
    EXPECT_TRUE(Application.RunUntil([&] { return !changes.empty(); }))
        << "the same value written again";
    changes.clear();
    Form->Mixer->SetControlValue(mcMasterMute, 0, 1);
    // Searches for the slot instead of counting, because a late volume notification may still
    // arrive after the list is cleared.
    EXPECT_TRUE(Application.RunUntil(
        [&] { return std::find(changes.begin(), changes.end(), mcMasterMute) != changes.end(); }));
}

TEST_P(AlsaApplet, TheMuteButtonDimsTheDialSaysMutedAndSwitchesTheTrayIcon) {
    ASSERT_TRUE(FaceShowsSoundOn());
    // Inside the mute button, whose square starts at (61, 59): the distance from (39, 94) is
    // hypot(31, 32), about 44.6, beyond the 38 that are cut away for the dial.
    Click(70, 62);
    EXPECT_TRUE(Application.RunUntil([&] { return FaceShowsMuted(); }));
    EXPECT_EQ(Form->Mixer->GetControlValue(mcMasterMute, 0), 1);
    Click(70, 62);
    EXPECT_TRUE(Application.RunUntil([&] { return FaceShowsSoundOn(); }));
}

TEST_P(AlsaApplet, TheMenusMuteDimsTheDialThroughTheDevicesNotification) {
    // The menu command only writes; the face follows the notification of the write.
    Form->miMuteClick();
    EXPECT_TRUE(Application.RunUntil([&] { return FaceShowsMuted(); }));
    Form->miMuteClick();
    EXPECT_TRUE(Application.RunUntil([&] { return FaceShowsSoundOn(); }));
}

TEST_P(AlsaApplet, NormalizeMovesTheVolumeKnobAndTheToneKnobs) {
    TfmMain& form = *Form;
    Drag(40, 44, 72, 44);
    Drag(39, 94, 71, 94);
    Application.WaitForEvents(50);
    // The knob must first be well off centre, or its return below would prove nothing.
    ASSERT_GT(form.VolumeX, 60);
    Click(8, 62);
    EXPECT_TRUE(Application.RunUntil([&] {
        return form.VolumeX == PadCentreX && ScreenShowsKnobs();
    })) << form.VolumeX;
    // A device without a treble control, such as the null sink, has no treble knob to check.
    if (form.Has(mcTreble)) {
        EXPECT_NEAR(form.TrebleX, 40, 1);
    }
    // Half the range on both channels, through the card's own scale and back.
    EXPECT_NEAR(form.Mixer->GetControlValue(mcMasterVolume, 0), 32767, 700);
    // The level may be off by about 2 % of the range, but the channels may not differ from each
    // other.
    EXPECT_EQ(form.Mixer->GetControlValue(mcMasterVolume, 0),
              form.Mixer->GetControlValue(mcMasterVolume, 1));
}

TEST_P(AlsaApplet, APresetRecallMovesEveryKnobBack) {
    TfmMain& form = *Form;
    Drag(39, 94, 55, 80);
    Application.WaitForEvents(50);
    // Taken after the events have run, so these are the positions the store click below saves.
    const TKnob stored{form.VolumeX, form.VolumeY};
    const int trebleStored = form.TrebleX;
    Click(10, 30); // store
    Click(25, 32); // preset 1
    // Both drags start at fixed points, not at the knobs' present places, and leave a state that
    // differs from the stored one. The same preset cell clicked again, this time without the store
    // button before it, recalls.
    Drag(39, 94, 39, 120);
    Drag(40, 44, 10, 44);
    Application.WaitForEvents(50);
    ASSERT_NE(form.VolumeY, stored.Y);
    Click(25, 32);
    EXPECT_TRUE(Application.RunUntil([&] {
        // The volume knob may come back one pixel off; the treble position has to match exactly.
        return std::abs(form.VolumeX - stored.X) <= 1 && std::abs(form.VolumeY - stored.Y) <= 1 &&
               form.TrebleX == trebleStored && ScreenShowsKnobs();
    })) << form.VolumeX
        << "," << form.VolumeY;
}
