// Presets: what a store writes, every fallback of a recall, and a store that cannot write.

#include "platform/registry/FileRegistryStore.h"
#include "skin/Indicator.h"
#include "tests/support/AppletFixture.h"
#include "tests/support/SkinPictures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningsText.h"

namespace {

using reg::TRegValue;

// Starts the applet on a simulated card chosen by profile name, then compares three views of a
// preset: the raw control values on the card, the values under the preset's registry key, and the
// form's own fields. The driver calls made while starting are dropped, so a call count covers only
// what the test does itself.
class Preset : public AppletTest {
protected:
    TfmMain& StartOn(const std::string& profile, reg::IRegistryStore* store = nullptr) {
        UseCard(profile);
        TfmMain& form = Start(store);
        Card->ClearCalls();
        return form;
    }
    DWORD Control(DWORD type) {
        return Card->ControlId(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, type);
    }
    std::vector<DWORD> Values(DWORD type) { return Card->Values(Control(type)); }
    // The key must exist, since the result of Key is used unchecked. The names come back in the
    // order the key holds them, so a comparison checks order as well as presence.
    std::vector<std::string> ValueNames(int n) {
        std::vector<std::string> names;
        for (const auto& [name, value] : Key(layout::PresetKey(n))->Values)
            names.push_back(name);
        return names;
    }
};

TEST_F(Preset, AStoreWritesTheRawValuesAndMuteOnAsZero) {
    TfmMain& form = StartOn("full");
    Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_MUTE), {1});
    // The applet takes in the change made on the card only once its messages are processed; the
    // store must come after that.
    Application.ProcessMessages();
    form.StoreMode = true;
    form.StorePreset(1);
    EXPECT_EQ(ValueNames(1), (std::vector<std::string>{"Name", "Treble", "Bass", "RightVolume",
                                                       "LeftVolume", "Mute"}));
    // Mute is stored inverted: 1 on the card, sound off, becomes 0 in the registry.
    EXPECT_EQ(*Value(layout::PresetKey(1), "Mute"), TRegValue::Dword(0));
    EXPECT_FALSE(form.StoreMode);
}

TEST_F(Preset, ACardWithoutBassStoresEverythingElse) {
    TfmMain& form = StartOn("nobass");
    form.StorePreset(3);
    EXPECT_EQ(ValueNames(3),
              (std::vector<std::string>{"Name", "Treble", "RightVolume", "LeftVolume", "Mute"}));
    form.RecallPreset(3);
    // The count covers the store and the recall. Neither writes to the card, and the absent Bass
    // value causes no write either.
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 0u) << "everything already matches";
}

TEST_F(Preset, ANeverStoredPresetRecallsTheMiddleWithTheSoundOn) {
    TfmMain& form = StartOn("full");
    // Muting first gives the recall something to undo; otherwise the mute checks below could pass
    // without it.
    form.ToggleMute();
    form.RecallPreset(3);
    // 32767 is 65535 / 2 rounded down.
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_TREBLE), (std::vector<DWORD>{32767}));
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_BASS), (std::vector<DWORD>{32767}));
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{32767, 32767}));
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_MUTE), (std::vector<DWORD>{0}));
    EXPECT_EQ(form.FPresetNames[3], "Preset 3");
    EXPECT_FALSE(form.FMuted);
    EXPECT_EQ(form.VolumeY, 94);
}

TEST_F(Preset, EachMissingOrWrongValueFallsBackOnItsOwn) {
    const std::string key = layout::PresetKey(2);
    Set(key, "Name", TRegValue::String(""));
    Set(key, "Treble", TRegValue::Dword(1000));
    Set(key, "Bass", TRegValue::String("loud"));
    // LeftVolume is left out on purpose: the two channels are only used as a pair.
    Set(key, "RightVolume", TRegValue::Dword(60000));
    // 7 shows that a recall tests for nonzero, not for exactly 1.
    Set(key, "Mute", TRegValue::Dword(7));
    TfmMain& form = StartOn("full");
    form.ToggleMute();
    form.RecallPreset(2);
    EXPECT_EQ(form.FPresetNames[2], "Preset 2");
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_TREBLE), (std::vector<DWORD>{1000}));
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_BASS), (std::vector<DWORD>{32767}));
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{32767, 32767}))
        << "a missing left channel replaces the stored right one too";
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_MUTE), (std::vector<DWORD>{0}))
        << "nonzero: sound on";
}

TEST_F(Preset, ASecondRecallMakesNoDriverWrite) {
    TfmMain& form = StartOn("full");
    // Set after the start, so the recall has to read the registry when it is called. The card's
    // pair is left first: LeftVolume 100 and RightVolume 200 give {100, 200}.
    Set(layout::PresetKey(4), "LeftVolume", TRegValue::Dword(100));
    Set(layout::PresetKey(4), "RightVolume", TRegValue::Dword(200));
    form.RecallPreset(4);
    const std::size_t writes = Card->CountCalls("mixerSetControlDetails");
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{100, 200}));
    form.RecallPreset(4);
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), writes);
}

TEST_F(Preset, AFailingFallbackEndsTheRecallOfValuesButNotTheRedraw) {
    TfmMain& form = StartOn("full");
    // From here each driver write fails. Nothing is stored for preset 1, so the recall begins with
    // the middle for treble; that one failure keeps bass, volume and mute from being tried.
    Card->FailCall("mixerSetControlDetails", MMSYSERR_INVALHANDLE);
    form.RecallPreset(1);
    EXPECT_EQ(Card->CountCalls("mixerSetControlDetails"), 1u)
        << "the treble fallback, then no more";
    EXPECT_TRUE(Application.ErrorBoxes.empty()) << "presets say nothing of their failures";
    EXPECT_EQ(form.FPresetNames[1], "Preset 1");
}

TEST_F(Preset, AStoreThatCannotWriteSaysSoInsteadOfStored) {
    // Wraps the fixture's own store, so the Key check below looks straight at what would have been
    // written.
    reg::TReadOnlyRegistryStore readOnly(Store);
    TfmMain& form = StartOn("full", &readOnly);
    form.StoreMode = true;
    form.StorePreset(1);
    EXPECT_FALSE(form.StoreMode);
    EXPECT_EQ(Key(layout::PresetKey(1)), nullptr);
    EXPECT_EQ(Part(form.imBuffer, SkinRects[rcIndicator]), IndicatorShowing(form, "Not stored"));
    // The form outlives the test body but uses the local readOnly store, so it has to go first.
    Form.reset();
}

TEST_F(Preset, PresetsSurviveARestartInTheSettingsFile) {
    TTempFolder folder;
    TWarningsText warnings;
    {
        // The inner block ends this store before the file is read, and Exit ends the applet before
        // its store goes.
        reg::TFileRegistryStore store(folder.File("registry.reg"), warnings);
        TfmMain& form = StartOn("full", &store);
        Card->ChangeFromOutside(Control(MIXERCONTROL_CONTROLTYPE_VOLUME), {1234, 5678});
        Application.ProcessMessages();
        form.StorePreset(1);
        Exit();
    }
    // 1234 is 0x4d2, written as eight hex digits.
    EXPECT_NE(ReadWholeFile(folder.File("registry.reg")).find("\"LeftVolume\"=dword:000004d2"),
              std::string::npos);
    // A second store on the same path stands for the restart: what it knows of the preset has to
    // come from the file.
    reg::TFileRegistryStore store(folder.File("registry.reg"), warnings);
    TfmMain& form = StartOn("full", &store);
    form.RecallPreset(1);
    EXPECT_EQ(Values(MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<DWORD>{1234, 5678}));
    Exit();
}

} // namespace
