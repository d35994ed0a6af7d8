// The face's controls as a screen reader gets them: which there are on a card, what they read,
// and what setting or pressing them does to the mixer.
#include "tests/support/AppletFixture.h"

namespace {

class Accessible : public AppletTest {
protected:
    // Finds a part by its name or by the text it shows now, which is how the unnamed readout is
    // reached. A miss fails the test but lets it run on with the first part, so the list must not
    // be empty.
    const ui::TAccessiblePart& Part(const std::string& name) {
        for (const ui::TAccessiblePart& part : Window().AccessibleParts)
            if (part.Name == name || (part.Text && part.Text() == name))
                return part;
        ADD_FAILURE() << "no part " << name;
        return Window().AccessibleParts.front();
    }
    // The names in their order on the face; a part without one is listed as "(label)", as its text
    // changes.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const ui::TAccessiblePart& part : Window().AccessibleParts)
            names.push_back(part.Name.empty() ? "(label)" : part.Name);
        return names;
    }
    // Reads the card itself, not what the form or the mixer remembers.
    std::vector<DWORD> Volume() {
        return Card->Values(
            Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME));
    }
};

TEST_F(Accessible, TheControlsAreTheCardsWithThePresetsNamedAsTheyAre) {
    // Stored before the start so that the form finds it; it stays in place for the second form
    // below.
    Set(layout::PresetKey(2), "Name", reg::TRegValue::String("Night"));
    Start();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Volume", "Balance", "Treble", "Bass", "Mute",
                                                 "Normalize", "Store", "Preset 1", "Night",
                                                 "Preset 3", "Preset 4", "(label)"}));
    EXPECT_EQ(Part("Treble").Minimum, -14);
    EXPECT_EQ(Part("Treble").Maximum, 15);
    // The first form has to be gone before the card it runs on is replaced.
    Form.reset();
    UseCard("notone");
    Start();
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Volume", "Balance", "Mute", "Normalize", "Store",
                                        "Preset 1", "Night", "Preset 3", "Preset 4", "(label)"}))
        << "no tone sliders without the controls";
}

TEST_F(Accessible, SettingASliderMovesTheMixerAndItsReadout) {
    TfmMain& form = Start();
    Card->ChangeFromOutside(
        Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, MIXERCONTROL_CONTROLTYPE_VOLUME),
        {16384, 32768});
    Application.ProcessMessages();
    // The left channel is at half the right one, which reads as 50 towards the right.
    EXPECT_EQ(Part("Balance").Value(), 50);
    Part("Volume").SetValue(30);
    EXPECT_EQ(Part("Volume").Value(), 30);
    // Volume is the mean of the channels: 13107 and 26214 average to 30 % of 65535, still one to
    // two.
    EXPECT_EQ(Volume(), (std::vector<DWORD>{13107, 26214})) << "the balance kept";
    EXPECT_EQ(Part("Volume 30").Role, ui::TAccessibleRole::Label) << "the readout shows it";
    Part("Balance").SetValue(-100);
    // The louder 26214 moves to the left and the right falls silent, so the mean is now 20 %.
    EXPECT_EQ(Volume(), (std::vector<DWORD>{26214, 0})) << "the louder channel kept";
    // At zero both channels are equal and the card no longer shows a balance, so it has to be
    // remembered from before.
    Part("Volume").SetValue(0);
    Part("Volume").SetValue(20);
    EXPECT_EQ(Part("Balance").Value(), -100) << "the balance comes back from silence";
    Part("Treble").SetValue(5);
    EXPECT_EQ(Part("Treble").Value(), 5);
    Application.ProcessMessages();
    EXPECT_EQ(form.FIndicatorShown, "Volume 20") << "the outside change's readout";
}

TEST_F(Accessible, ButtonsPressAsTheirGesturesAndTogglesReadChecked) {
    TfmMain& form = Start();
    const ui::TAccessiblePart& mute = Part("Mute");
    EXPECT_FALSE(mute.Checked());
    mute.Press();
    Application.ProcessMessages();
    EXPECT_TRUE(mute.Checked());
    EXPECT_TRUE(form.DrawnMuted) << "the face dims";
    mute.Press();
    Application.ProcessMessages();
    // Taken after the mute is undone, as the volume that the preset is to store.
    const std::vector<DWORD> before = Volume();
    Part("Store").Press();
    EXPECT_TRUE(Part("Store").Checked());
    // With Store latched, a press on a preset stores into it; the same press further down recalls.
    Part("Preset 2").Press();
    EXPECT_FALSE(Part("Store").Checked()) << "storing ends the latch";
    // Moves the volume away, or the recall would have nothing to prove.
    Part("Volume").SetValue(10);
    Part("Preset 2").Press();
    EXPECT_EQ(Volume(), before) << "recalled";
}

} // namespace
