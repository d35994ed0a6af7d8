// What the face controls and the menus that choose it: the "Sound card" submenu of outputs and
// inputs, the applications' streams, the default output and the microphone's mute, all read from
// the targets the sound systems keep live; a switch of the mixer component to another target,
// stored for the next start unless it is a stream, and the way back when a stream ends.
#include "app/SoundCard.h"
#include "platform/Translate.h"

#include <algorithm>

#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"

namespace {

using winmm::TMixerTarget;
using winmm::TTargetKind;

bool IsStream(const std::string& choice) {
    return winmm::ParseDeviceChoice(choice).Kind == TTargetKind::Stream;
}

ui::TMenuItem Item(const std::string& name, const std::string& caption, bool checked,
                   std::function<void()> click, bool radio = false) {
    ui::TMenuItem item{name, caption, true, std::move(click)};
    item.Checkable = true;
    item.Checked = checked;
    item.Radio = radio;
    return item;
}

const winmm::TTargetState& NoTargets() {
    static const winmm::TTargetState none;
    return none;
}

} // namespace

std::string StoredSoundDevice(reg::IRegistryStore& store) {
    reg::TRegistry registry(store);
    OpenMachineKey(registry, layout::ProgramKey);
    std::string choice = ReadStringOr(registry, layout::MixerDevice, winmm::DefaultSoundDevice);
    CloseAfterReading(registry);
    // A stream is never stored; one that was written by hand starts the default.
    return IsStream(choice) ? winmm::DefaultSoundDevice : choice;
}

std::unique_ptr<winmm::IMixerDriver> StartingDriver(const std::string& given,
                                                    reg::IRegistryStore& store,
                                                    const TDriverFactory& create,
                                                    IWarnings& warnings, std::string& device) {
    if (!given.empty()) {
        device = given;
        return create(given);
    }
    device = StoredSoundDevice(store);
    if (device != winmm::DefaultSoundDevice) {
        // A stored choice that is gone must not keep the applet, and its menu, from starting.
        try {
            std::unique_ptr<winmm::IMixerDriver> driver = create(device);
            if (driver->WaveOutGetNumDevs() > 0)
                return driver;
            warnings.Warn("the sound card chosen in the menu, " + device +
                          ", is not there; the default is used");
        } catch (const std::exception& error) {
            warnings.Warn(std::string("the sound card chosen in the menu: ") + error.what() +
                          "; the default is used");
        }
        device = winmm::DefaultSoundDevice;
    }
    return create(device);
}

const winmm::TTargetState& TfmMain::TargetState() const {
    const winmm::IMixerTargets* targets = DriverTargets();
    return targets ? targets->Targets() : NoTargets();
}

std::vector<TMixerTarget> TfmMain::SoundTargets(TTargetKind kind) const {
    std::vector<TMixerTarget> targets;
    for (const TMixerTarget& target : TargetState().Targets)
        if (target.Kind == kind)
            targets.push_back(target);
    if (ListSoundDevices && kind != TTargetKind::Stream)
        for (const TMixerTarget& target : ListSoundDevices())
            if (target.Kind == kind)
                targets.push_back(target);
    return targets;
}

std::string TfmMain::DefaultInputChoice() const {
    return TargetState().Streams ? "pulse-input" : "alsa-input:default";
}

std::vector<TMixerTarget> TfmMain::ChoosableTargets() const {
    std::vector<TMixerTarget> choices = {
        {TTargetKind::Output, winmm::DefaultSoundDevice, "", Tr("Menu", "Default")}};
    for (TTargetKind kind : {TTargetKind::Output, TTargetKind::Input}) {
        if (kind == TTargetKind::Input)
            choices.push_back({kind, DefaultInputChoice(), "", Tr("Menu", "Default input")});
        for (TMixerTarget& target : SoundTargets(kind))
            choices.push_back(std::move(target));
    }
    // The device in use is offered where no system lists it (a simulated card, a device given
    // by name), by the name the card gives itself.
    const bool listed = std::any_of(choices.begin(), choices.end(), [this](const auto& choice) {
        return choice.Choice == SoundDevice;
    });
    MIXERCAPSA caps{};
    if (!listed && !IsStream(SoundDevice) &&
        mixerGetDevCapsA(0, &caps, sizeof caps) == MMSYSERR_NOERROR && caps.szPname[0])
        choices.insert(choices.begin() + 1, {TTargetKind::Output, SoundDevice, "", caps.szPname});
    return choices;
}

void TfmMain::FillSoundCardMenu() {
    miSoundCard.Items.clear();
    bool inputs = false;
    for (const TMixerTarget& target : ChoosableTargets()) {
        // The inputs after the outputs, apart.
        if (target.Kind == TTargetKind::Input && !inputs) {
            miSoundCard.Items.push_back({"N4", "-", true, {}});
            inputs = true;
        }
        // Named by the choice, so that an item stays the same one when others come or go.
        miSoundCard.Items.push_back(
            Item("miSoundCard:" + target.Choice, target.Caption, target.Choice == SoundDevice,
                 [this, choice = target.Choice] { SelectSoundDevice(choice); }));
    }
}

void TfmMain::FillTargetMenus() {
    FillSoundCardMenu();
    const winmm::TTargetState& state = TargetState();
    winmm::IMixerTargets* targets = DriverTargets();
    MainMenu.Items = {&miMinimize, &N2, &miMute, &miMixer, &miOptions, &miSoundCard};
    std::vector<TMixerTarget> outputs;
    for (const TMixerTarget& target : state.Targets)
        if (target.Kind == TTargetKind::Output)
            outputs.push_back(target);
    if (state.Streams && targets) {
        miApplications.Items.clear();
        for (const TMixerTarget& stream : state.Targets) {
            if (stream.Kind != TTargetKind::Stream)
                continue;
            ui::TMenuItem application{"miApplication:" + stream.Choice, stream.Caption, true, {}};
            const std::string choice = stream.Choice;
            application.Items.push_back(Item("miControl", Tr("Menu", "Control with the face"),
                                             SoundDevice == choice,
                                             [this, choice] { SelectSoundDevice(choice); }));
            application.Items.push_back(Item("miStreamMute", Tr("Menu", "Mute"), stream.Muted,
                                             [targets, choice, muted = stream.Muted] {
                                                 targets->SetStreamMute(choice, !muted);
                                             }));
            application.Items.push_back({"N5", "-", true, {}});
            for (const TMixerTarget& output : outputs)
                application.Items.push_back(Item(
                    "miOutput:" + output.Choice, output.Caption, output.Choice == stream.Output,
                    [targets, choice, to = output.Choice] { targets->MoveStream(choice, to); },
                    true));
            miApplications.Items.push_back(std::move(application));
        }
        if (miApplications.Items.empty())
            miApplications.Items.push_back(
                {"miNoApplication", Tr("Menu", "No application is playing"), false, {}});
        miDefaultOutput.Items.clear();
        for (const TMixerTarget& output : outputs)
            miDefaultOutput.Items.push_back(Item(
                "miDefaultOutput:" + output.Choice, output.Caption,
                output.Choice == state.DefaultOutput,
                [targets, to = output.Choice] { targets->SetDefaultOutput(to); }, true));
        MainMenu.Items.push_back(&miApplications);
        if (!miDefaultOutput.Items.empty())
            MainMenu.Items.push_back(&miDefaultOutput);
    }
    if (!state.DefaultInput.empty()) {
        miMicMute.Checked = state.InputMuted;
        MainMenu.Items.push_back(&miMicMute);
    }
    for (ui::TMenuItem* item : {&miAutostart, &N3, &miAbout, &N1, &miExit})
        MainMenu.Items.push_back(item);
}

winmm::IMixerTargets* TfmMain::DriverTargets() const {
    winmm::IMixerDriver* driver = winmm::InstalledMixerDriver();
    return driver ? &driver->Targets() : nullptr;
}

void TfmMain::ToggleMicMute() {
    const winmm::TTargetState& state = TargetState();
    winmm::IMixerTargets* targets = DriverTargets();
    if (!targets || state.DefaultInput.empty())
        return;
    const bool muted = !state.InputMuted;
    targets->SetInputMute(muted);
    // The face does not show the microphone: the notification is its one sign.
    if (FNotifications && Notifier)
        Notifier->Notify("Kestrelwave",
                         muted ? Tr("Tray", "Microphone muted") : Tr("Tray", "Microphone on"), -1);
}

void TfmMain::SelectSoundDevice(const std::string& choice) {
    if (!CreateSoundDriver || !Mixer)
        return;
    std::unique_ptr<winmm::IMixerDriver> driver = CreateSoundDriver(choice);
    const bool stream = IsStream(choice);
    if (driver->WaveOutGetNumDevs() < 1) {
        // A stream that ended since the menu showed it is no card that is missing.
        if (!stream)
            Application.MessageBox(Tr("Messages", "Sound card not found"), Application.Title(),
                                   ui::MB_OK);
        return;
    }
    if (stream && !IsStream(SoundDevice))
        FReturnDevice = SoundDevice;
    InstallDriver(std::move(driver), choice);
    if (stream)
        return;
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::ProgramKey);
    registry.WriteString(layout::MixerDevice, choice);
    registry.CloseKey();
}

void TfmMain::InstallDriver(std::unique_ptr<winmm::IMixerDriver> driver,
                            const std::string& choice) {
    Mixer->SetActive(false);
    if (winmm::IMixerDriver* old = winmm::InstalledMixerDriver())
        old->OnTargetsChange = nullptr;
    FChosenDriverInstallation.reset();
    FChosenDriver = std::move(driver);
    FChosenDriverInstallation = std::make_unique<winmm::TMixerDriverInstallation>(*FChosenDriver);
    SoundDevice = choice;
    ActivateMixer();
    RefreshDisplay();
}

void TfmMain::TargetsChange() {
    if (!Mixer)
        return;
    // Whether the face's target is the default output may have changed with the rest.
    ShowTrayState();
    if (!TargetState().Ended || !CreateSoundDriver)
        return;
    // The stream the face controlled has ended: the face goes back to what it controlled
    // before, without a box, or to the default when that is gone too.
    for (const std::string& choice : {FReturnDevice, std::string(winmm::DefaultSoundDevice)}) {
        try {
            std::unique_ptr<winmm::IMixerDriver> driver = CreateSoundDriver(choice);
            if (driver->WaveOutGetNumDevs() > 0) {
                InstallDriver(std::move(driver), choice);
                return;
            }
        } catch (const std::exception&) {
        }
    }
}

void TfmMain::FollowDriver() {
    winmm::IMixerDriver* driver = winmm::InstalledMixerDriver();
    if (!driver)
        return;
    driver->OnTargetsChange = [this] {
        TargetsChange();
    };
    driver->Targets().SetVolumeLimits(
        [this](const std::string& output) { return VolumeLimit(output); });
    FVolumeTop =
        HasVolumeLimit() ? VolumeLimit(TargetState().Controlled.Name) : layout::DefaultVolumeLimit;
}

bool TfmMain::HasVolumeLimit() const {
    const winmm::TTargetState& state = TargetState();
    return state.Streams && state.Controlled.Kind == TTargetKind::Output &&
           !state.Controlled.Name.empty();
}

int TfmMain::VolumeLimit(const std::string& output) {
    // Read without making the key: most outputs have no limit of their own.
    reg::TRegistry registry(Registry);
    registry.RootKey = reg::HKEY_LOCAL_MACHINE;
    int limit = layout::DefaultVolumeLimit;
    if (ReadOr(false, [&] { return registry.OpenKey(layout::VolumeLimitsKey, false); })) {
        limit = ReadIntegerOr(registry, output, limit);
        CloseAfterReading(registry);
    }
    return std::clamp(limit, layout::LowestVolumeLimit, layout::HighestVolumeLimit);
}

void TfmMain::SetVolumeLimit(int percent) {
    if (!HasVolumeLimit())
        return;
    const std::string output = TargetState().Controlled.Name;
    if (percent == VolumeLimit(output))
        return;
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::VolumeLimitsKey);
    registry.WriteInteger(output, percent);
    registry.CloseKey();
    // The backend asks again, and the face follows the new top.
    FollowDriver();
    DescribeForAccessibility();
}

void TfmMain::MixerLineChange() {
    // Mixer is null after FormCloseQuery; an inactive mixer is not reopened here.
    if (!Mixer || !Mixer->Active())
        return;
    Mixer->SetActive(false);
    ActivateMixer();
    RefreshDisplay();
}
