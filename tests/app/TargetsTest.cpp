// What the face controls beyond one output, over simulated cards that stand in for a sound
// server with two outputs, a microphone and two playing applications: the menus built from the
// targets, their actions, the face on a stream and back when it ends, the microphone's key and
// notification, the tray's naming of what the face is on, and an output's highest volume.
#include "tests/support/AppletFixture.h"

namespace {

using winmm::TMixerTarget;
using winmm::TTargetKind;
using winmm::TTargetState;

// Builds the state of a server with two outputs, one microphone and two streams: Tuner on the
// speakers and Radio, muted, on the headphones. Tests index Targets by this order, so 3 is Tuner
// and 4 is Radio.
TTargetState Server(const std::string& controlled) {
    TTargetState state;
    state.Streams = true;
    state.Targets = {{TTargetKind::Output, "pulse:a", "a", "Speakers"},
                     {TTargetKind::Output, "pulse:b", "b", "Headphones"},
                     {TTargetKind::Input, "pulse-input:mic", "mic", "Microphone"},
                     {TTargetKind::Stream, "pulse-stream:7", "7", "Tuner", "pulse:a", false},
                     {TTargetKind::Stream, "pulse-stream:8", "8", "Radio", "pulse:b", true}};
    state.DefaultOutput = "pulse:a";
    state.DefaultInput = "pulse-input:mic";
    // Controlled is a copy of the target whose choice was asked for; a choice that matches none
    // leaves it as it was constructed.
    for (const TMixerTarget& target : state.Targets)
        if (target.Choice == controlled)
            state.Controlled = target;
    return state;
}

class Targets : public AppletTest {
protected:
    // The applet on the server's default output; every other choice is a new card standing for
    // that target.
    TfmMain& StartOnServer(TTargetState state = Server("pulse:a")) {
        // The targets are set before Start, so they are in place when the form first looks at the
        // card. Card comes before the installation, which is built on it.
        Card = std::make_unique<winmm::TSimulatedCard>(winmm::SimProfile("full"), &Application);
        Card->SetTargets(state);
        Installation = std::make_unique<winmm::TMixerDriverInstallation>(*Card);
        TfmMain& form = Start();
        // The factory is replaced after Start, so the first card stays out of Created and the list
        // holds just the choices a test makes.
        form.CreateSoundDriver = [this](const std::string& choice) {
            Created.push_back(choice);
            auto card =
                std::make_unique<winmm::TSimulatedCard>(winmm::SimProfile("full"), &Application);
            card->SetTargets(Server(choice));
            // Taken before the return gives the card away; a test may change the new card through
            // this pointer but must not delete it.
            Chosen = card.get();
            return card;
        };
        // Fills the target menus from the card's state; a test that changes the state and wants to
        // see it in a menu calls this again.
        form.MainMenu.OnPopup();
        return form;
    }
    // The captions of a menu's items, "*" after a checked one, "(off)" after a disabled one.
    static std::vector<std::string> Captions(const std::vector<ui::TMenuItem>& items) {
        std::vector<std::string> captions;
        for (const ui::TMenuItem& item : items)
            captions.push_back(item.Caption + (item.Checked ? "*" : "") +
                               (item.Enabled ? "" : " (off)"));
        return captions;
    }
    std::vector<std::string> TopCaptions(TfmMain& form) {
        std::vector<std::string> captions;
        for (const ui::TMenuItem* item : form.MainMenu.Items)
            captions.push_back(item->Caption);
        return captions;
    }
    // Returns the first item with exactly this caption. A miss is reported without ending the
    // test, so a valid reference must still come back: the first item, for which the list must not
    // be empty.
    ui::TMenuItem& Find(std::vector<ui::TMenuItem>& items, const std::string& caption) {
        for (ui::TMenuItem& item : items)
            if (item.Caption == caption)
                return item;
        ADD_FAILURE() << "no item " << caption;
        return items.front();
    }
    // Reads the card the applet started on, not the one in Chosen, so it suits tests in which the
    // face stays where it was.
    const TTargetState& State() { return Card->Targets().Targets(); }

    std::vector<std::string> Created;
    winmm::TSimulatedCard* Chosen = nullptr; // the card of the last choice, owned by the form
};

TEST_F(Targets, TheMenuOffersEveryTargetWithItsState) {
    TfmMain& form = StartOnServer();
    EXPECT_EQ(TopCaptions(form), (std::vector<std::string>{
                                     "Minimize", "-", "Mute", "Mixer", "Options...", "Sound card",
                                     "Applications", "Default output", "Mute microphone",
                                     "Start with the desktop", "-", "About...", "-", "Exit"}));
    // Default is checked and Speakers is not, although both lead to pulse:a here: the mark follows
    // what was chosen, not the output behind it.
    EXPECT_EQ(Captions(form.miSoundCard.Items),
              (std::vector<std::string>{"Default*", "Speakers", "Headphones", "-", "Default input",
                                        "Microphone"}));
    EXPECT_EQ(Captions(form.miApplications.Items), (std::vector<std::string>{"Tuner", "Radio"}));
    // Tuner plays on pulse:a and is not muted, so Speakers has the mark; Radio below is muted on
    // pulse:b, which marks Mute and Headphones.
    EXPECT_EQ(Captions(form.miApplications.Items[0].Items),
              (std::vector<std::string>{"Control with the face", "Mute", "-", "Speakers*",
                                        "Headphones"}));
    EXPECT_EQ(Captions(form.miApplications.Items[1].Items),
              (std::vector<std::string>{"Control with the face", "Mute*", "-", "Speakers",
                                        "Headphones*"}));
    EXPECT_TRUE(form.miApplications.Items[0].Items[3].Radio);
    EXPECT_EQ(Captions(form.miDefaultOutput.Items),
              (std::vector<std::string>{"Speakers*", "Headphones"}));
    EXPECT_FALSE(form.miMicMute.Checked);

    // Without a stream, and on a system without streams or an input.
    TTargetState quiet = Server("pulse:a");
    // Streams stays true here, so the Applications menu remains and holds one disabled line in
    // place of the streams.
    std::erase_if(quiet.Targets,
                  [](const TMixerTarget& t) { return t.Kind == TTargetKind::Stream; });
    Card->SetTargets(quiet);
    form.MainMenu.OnPopup();
    EXPECT_EQ(Captions(form.miApplications.Items),
              (std::vector<std::string>{"No application is playing (off)"}));
    // An empty state takes away Applications, Default output and Mute microphone: 14 top entries
    // become 11.
    Card->SetTargets({});
    form.MainMenu.OnPopup();
    EXPECT_EQ(TopCaptions(form), (std::vector<std::string>{
                                     "Minimize", "-", "Mute", "Mixer", "Options...", "Sound card",
                                     "Start with the desktop", "-", "About...", "-", "Exit"}));
    EXPECT_EQ(form.miSoundCard.Items.back().Name, "miSoundCard:alsa-input:default");
}

TEST_F(Targets, TheMenusActionsReachTheSystemAndTheMicrophonesMuteIsAnnounced) {
    TfmMain& form = StartOnServer();
    // Radio starts muted, so choosing Mute lifts it. Application 1 in the menu is target 4 in the
    // state, application 0 is target 3.
    ui::TPopupMenu::Choose(Find(form.miApplications.Items[1].Items, "Mute"));
    EXPECT_FALSE(State().Targets[4].Muted) << "Radio was muted";
    ui::TPopupMenu::Choose(Find(form.miApplications.Items[0].Items, "Headphones"));
    EXPECT_EQ(State().Targets[3].Output, "pulse:b");
    form.MainMenu.OnPopup();
    ui::TPopupMenu::Choose(Find(form.miDefaultOutput.Items, "Headphones"));
    EXPECT_EQ(State().DefaultOutput, "pulse:b");
    EXPECT_TRUE(Created.empty()) << "none of these moves the face";

    // With the face shown as well: nothing else shows the microphone.
    ASSERT_TRUE(Window().Visible());
    // One change by the menu and one by the key, so the state returns to unmuted and there are two
    // notifications to compare.
    ui::TPopupMenu::Choose(form.miMicMute);
    EXPECT_TRUE(State().InputMuted);
    Application.VolumeKeys()->Press(ui::TVolumeKey::MicMute);
    EXPECT_FALSE(State().InputMuted);
    ASSERT_EQ(Application.Notifications.size(), 2u);
    EXPECT_EQ(Application.Notifications[0].Body, "Microphone muted");
    EXPECT_EQ(Application.Notifications[1].Body, "Microphone on");
    EXPECT_LT(Application.Notifications[1].Level, 0) << "no level for a microphone";

    Card->SetTargets({});
    // Lets the form take in that the input is gone before the key is pressed.
    Application.ProcessMessages();
    Application.VolumeKeys()->Press(ui::TVolumeKey::MicMute);
    EXPECT_EQ(Application.Notifications.size(), 2u) << "no input, no change";
}

TEST_F(Targets, TheFaceOnAStreamIsNamedAndGoesBackWhenTheStreamEnds) {
    TfmMain& form = StartOnServer();
    ui::TPopupMenu::Choose(Find(form.miSoundCard.Items, "Headphones"));
    ASSERT_EQ(form.SoundDevice, "pulse:b");
    // "Headphones: " is 12 characters, so the comparison stops before the level.
    EXPECT_EQ(Application.TrayIcon()->State.substr(0, 12), "Headphones: ")
        << "another output than the default is named";
    form.MainMenu.OnPopup();
    ui::TPopupMenu::Choose(Find(form.miApplications.Items[0].Items, "Control with the face"));
    EXPECT_EQ(Created, (std::vector<std::string>{"pulse:b", "pulse-stream:7"}));
    EXPECT_EQ(form.SoundDevice, "pulse-stream:7");
    EXPECT_EQ(Value(layout::ProgramKey, layout::MixerDevice)->Text, "pulse:b")
        << "a stream is never stored";
    EXPECT_EQ(Application.TrayIcon()->State, "Tuner: " + form.LevelText().substr(7));
    form.MainMenu.OnPopup();
    EXPECT_TRUE(form.miApplications.Items[0].Items[0].Checked);

    // The end is reported on Chosen, since the face now stands on the card made for the stream and
    // no longer on Card.
    TTargetState ended = Server("pulse-stream:7");
    ended.Ended = true;
    Chosen->SetTargets(ended);
    Application.ProcessMessages();
    EXPECT_EQ(form.SoundDevice, "pulse:b") << "back to what it had";
    // Going back makes a new card for pulse:b, the third choice in Created, and does so without a
    // box for the user, as a stream's end is no error.
    EXPECT_EQ(Created.back(), "pulse:b");
    EXPECT_TRUE(Application.MessageBoxes.empty());
    EXPECT_TRUE(Application.ErrorBoxes.empty());
    EXPECT_TRUE(form.Mixer->Active());
    Exit();
}

TEST_F(Targets, AnOutputsHighestVolumeIsStoredByItsNameAndGivenToTheSystem) {
    // The limit is stored under the target's name "a", not its choice "pulse:a", and is there
    // before Start so that the form finds it.
    Set(layout::VolumeLimitsKey, "a", reg::TRegValue::Dword(150));
    TfmMain& form = StartOnServer();
    EXPECT_EQ(Card->VolumeLimit(), 150);
    EXPECT_TRUE(form.HasVolumeLimit());
    EXPECT_EQ(Window().AccessibleParts.at(0).Maximum, 150) << "a screen reader's volume";
    form.OptionsView = [](TfmOptions& dialog) {
        EXPECT_TRUE(dialog.cbVolumeLimit.Enabled);
        EXPECT_EQ(dialog.cbVolumeLimit.Items.front(), "10 %");
        EXPECT_EQ(dialog.cbVolumeLimit.Items.back(), "150 %");
        EXPECT_EQ(dialog.cbVolumeLimit.Value(), "150");
        // Ten entries after 10 % lie at 60 %, which makes five per cent a step.
        dialog.cbVolumeLimit.ItemIndex = 10; // 60 %
        dialog.OkClick();
    };
    form.miOptionsClick();
    EXPECT_EQ(*Value(layout::VolumeLimitsKey, "a"), reg::TRegValue::Dword(60));
    EXPECT_EQ(Card->VolumeLimit(), 60);
    EXPECT_EQ(Window().AccessibleParts.at(0).Maximum, 60);

    // An input has no limit; nor has an output outside a sound server.
    Card->SetTargets(Server("pulse-input:mic"));
    Application.ProcessMessages();
    EXPECT_FALSE(form.HasVolumeLimit());
    // An index is set and OK pressed although the box is disabled, to prove that nothing is stored
    // under the microphone's name even then.
    form.OptionsView = [](TfmOptions& dialog) {
        EXPECT_FALSE(dialog.cbVolumeLimit.Enabled);
        dialog.cbVolumeLimit.ItemIndex = 0;
        dialog.OkClick();
    };
    form.miOptionsClick();
    EXPECT_EQ(Value(layout::VolumeLimitsKey, "mic"), nullptr);
    EXPECT_EQ(Application.TrayIcon()->State.substr(0, 12), "Microphone: ");
}

} // namespace
