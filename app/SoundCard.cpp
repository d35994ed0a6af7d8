// The "Sound card" submenu: the devices offered, the one in use checked; choosing one switches
// the mixer component to it at once and stores the choice.
#include "app/SoundCard.h"
#include "platform/Translate.h"

#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"

// At start, StartingDriver turns a given device, or else the stored one, into a driver. Later
// FillSoundCardMenu builds items that pass their choice to SelectSoundDevice, which swaps the
// driver under the mixer component. That switch and MixerLineChange both deactivate the mixer,
// then call ActivateMixer to take the ranges again and RefreshDisplay to redraw. SoundDevice
// decides the check mark only while the menu is being filled.
std::string StoredSoundDevice(reg::IRegistryStore& store) {
    reg::TRegistry registry(store);
    OpenMachineKey(registry, layout::ProgramKey);
    std::string choice = ReadStringOr(registry, layout::MixerDevice, winmm::DefaultSoundDevice);
    CloseAfterReading(registry);
    return choice;
}

std::unique_ptr<winmm::IMixerDriver> StartingDriver(const std::string& given,
                                                    reg::IRegistryStore& store,
                                                    const TDriverFactory& create,
                                                    std::ostream& warnings, std::string& device) {
    // A given device bypasses the registry and is returned even when it reports no sound card.
    if (!given.empty()) {
        device = given;
        return create(given);
    }
    device = StoredSoundDevice(store);
    if (device != winmm::DefaultSoundDevice) {
        // A stored choice that is gone must not keep the applet, and its menu, from starting.
        try {
            std::unique_ptr<winmm::IMixerDriver> driver = create(device);
            // A driver can be made and still count 0 devices; it is then destroyed on leaving this
            // block, before the default is created.
            if (driver->WaveOutGetNumDevs() > 0)
                return driver;
            warnings << "kestrelwave: the sound card chosen in the menu, " << device
                     << ", is not there; the default is used\n";
        } catch (const std::exception& error) {
            warnings << "kestrelwave: the sound card chosen in the menu: " << error.what()
                     << "; the default is used\n";
        }
        device = winmm::DefaultSoundDevice;
    }
    return create(device);
}

void TfmMain::FillSoundCardMenu() {
    // Cleared before the test, so without a device lister the submenu ends up empty.
    miSoundCard.Items.clear();
    if (!ListSoundDevices)
        return;
    for (const winmm::TSoundDeviceChoice& device : ListSoundDevices()) {
        // Named by the choice, so that an item stays the same one when others come or go.
        ui::TMenuItem item{"miSoundCard:" + device.Choice, device.Name, true,
                           [this, choice = device.Choice] {
                               // The lambda keeps its own copy of the choice, as the list is gone
                               // by the time of a click.
                               SelectSoundDevice(choice);
                           }};
        item.Checkable = true;
        item.Checked = device.Choice == SoundDevice;
        miSoundCard.Items.push_back(std::move(item));
    }
}

void TfmMain::SelectSoundDevice(const std::string& choice) {
    if (!CreateSoundDriver || !Mixer)
        return;
    // Made and tested before the current driver is touched, so a refusal or an exception leaves
    // the mixer running.
    std::unique_ptr<winmm::IMixerDriver> driver = CreateSoundDriver(choice);
    if (driver->WaveOutGetNumDevs() < 1) {
        Application.MessageBox(Tr("Messages", "Sound card not found"), Application.Title(),
                               ui::MB_OK);
        return;
    }
    Mixer->SetActive(false);
    // The installation refers to the old driver, so it goes before the assignment below destroys
    // that driver.
    FChosenDriverInstallation.reset();
    FChosenDriver = std::move(driver);
    FChosenDriverInstallation = std::make_unique<winmm::TMixerDriverInstallation>(*FChosenDriver);
    SoundDevice = choice;
    ActivateMixer();
    RefreshDisplay();
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::ProgramKey);
    registry.WriteString(layout::MixerDevice, choice);
    registry.CloseKey();
}

void TfmMain::MixerLineChange() {
    // Mixer is null after FormCloseQuery; an inactive mixer is not reopened here.
    if (!Mixer || !Mixer->Active())
        return;
    Mixer->SetActive(false);
    ActivateMixer();
    RefreshDisplay();
}
