// The desktop's volume keys and the notification of the level while the face is hidden.
#include "tests/support/AppletFixture.h"

namespace {

// Presses the desktop's volume keys on a headless applet and compares the card's channels, the
// stored setting and the notifications sent. The keys, the tray's wheel and its middle button
// change the same volume and mute, and with the window hidden they report the result in a
// notification. Start() takes the keys unless FVolumeKeys is off, so Keys() may be used only while
// they are taken; Application.VolumeKeys() is null otherwise.
class VolumeKeys : public AppletTest {
protected:
    headless::THeadlessVolumeKeys& Keys() { return *Application.VolumeKeys(); }
    headless::THeadlessTrayIcon& Icon() { return *Application.TrayIcon(); }
    DWORD Control(DWORD type) {
        return Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, type);
    }
    std::vector<DWORD> Volume() { return Card->Values(Control(MIXERCONTROL_CONTROLTYPE_VOLUME)); }
    std::vector<DWORD> Mute() { return Card->Values(Control(MIXERCONTROL_CONTROLTYPE_MUTE)); }
    // Joins text and level, as in "Volume 55 % @55", so that one comparison covers both and their
    // order.
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const headless::TNotification& notice : Application.Notifications) {
            EXPECT_EQ(notice.Summary, "Kestrelwave");
            bodies.push_back(notice.Body + " @" + std::to_string(notice.Level));
        }
        return bodies;
    }
    void Hide(TfmMain& form) {
        ui::TPopupMenu::Choose(form.miMinimize);
        // ASSERT leaves this helper but not the test that called it.
        ASSERT_FALSE(Window().Visible());
    }
};

TEST_F(VolumeKeys, RaiseAndLowerAreAWheelNotchKeepingTheBalanceAndMuteToggles) {
    TfmMain& form = Start();
    ASSERT_NE(Application.VolumeKeys(), nullptr) << "taken by default";
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {13107, 26214});
    Application.ProcessMessages();
    Keys().Press(ui::TVolumeKey::Raise);
    EXPECT_EQ(Volume(), (std::vector<DWORD>{14745, 29490})) << "a twentieth up, the ratio kept";
    // Two notches down from 29490 pass 26214 and end at 22938, with the left channel at half of
    // that.
    Keys().Press(ui::TVolumeKey::Lower);
    Keys().Press(ui::TVolumeKey::Lower);
    EXPECT_EQ(Volume(), (std::vector<DWORD>{11469, 22938}));
    Keys().Press(ui::TVolumeKey::Mute);
    EXPECT_EQ(Mute(), (std::vector<DWORD>{1}));
    Application.ProcessMessages();
    EXPECT_TRUE(form.FMuted);
    Keys().Press(ui::TVolumeKey::Mute);
    EXPECT_EQ(Mute(), (std::vector<DWORD>{0}));
    EXPECT_TRUE(Application.Notifications.empty()) << "the face shows the level itself";
}

TEST_F(VolumeKeys, FVolumeKeysOffLeavesTheKeysAndTheDialogTakesThemAgainAndStoresIt) {
    SetProgramValue("FVolumeKeys", reg::TRegValue::Dword(0));
    TfmMain& form = Start();
    EXPECT_EQ(Application.VolumeKeys(), nullptr);
    // The change takes effect and is stored at once, without a restart or an exit.
    form.SetVolumeKeys(true);
    EXPECT_NE(Application.VolumeKeys(), nullptr);
    EXPECT_EQ(*Value(layout::ProgramKey, "FVolumeKeys"), reg::TRegValue::Dword(1));
    form.SetVolumeKeys(false);
    EXPECT_EQ(Application.VolumeKeys(), nullptr) << "let go at once";
    EXPECT_EQ(*Value(layout::ProgramKey, "FVolumeKeys"), reg::TRegValue::Dword(0));
}

TEST_F(VolumeKeys, AHiddenFaceShowsTheLevelOfKeysTrayWheelAndMiddleButtonInANotification) {
    TfmMain& form = Start();
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {32768, 32768});
    Application.ProcessMessages();
    Hide(form);
    Keys().Press(ui::TVolumeKey::Raise);
    Icon().OnWheel(-1);
    Icon().OnMiddleClick();
    // Lets the form take up the mute from the card before the key toggles it back.
    Application.ProcessMessages();
    Keys().Press(ui::TVolumeKey::Mute);
    // 32768 + 3276 = 36044 is 55 % of 65535, and the wheel takes it back to 50. Muted reports
    // level 0, and unmuting shows the old volume again.
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"Volume 55 % @55", "Volume 50 % @50", "Muted @0",
                                                  "Volume 50 % @50"}));
}

TEST_F(VolumeKeys, FNotificationsOffShowsNone) {
    SetProgramValue("FNotifications", reg::TRegValue::Dword(0));
    TfmMain& form = Start();
    // A visible face sends no notification anyway, so the window has to be hidden for this to
    // prove anything.
    Hide(form);
    Keys().Press(ui::TVolumeKey::Raise);
    Icon().OnWheel(1);
    EXPECT_TRUE(Application.Notifications.empty());
    EXPECT_NE(Volume(), (std::vector<DWORD>{32768, 32768})) << "the keys still work";
}

} // namespace
