// "Options..." of the main window: the dialog filled from the main window, shown modally, and
// its settings written back through the main window's setters on Apply and OK.
#include "app/Autostart.h"
#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"
#include "options/unOptions.h"
#include "platform/registry/Registry.h"

// Copies the window's settings into a dialog object on the stack, runs it modally, and on OK hands
// the same object to ApplyOptions, which reads the edited values back. Colours and options pass
// through the layout tables in both directions, so the two methods have to agree on what a table
// entry means. The combo lists and the volume key note must be complete before ShowModal, because
// the view copies them once while it is built. The sound card and autostart are compared with the
// present state before anything is changed.
void TfmMain::miOptionsClick() {
    TfmOptions dialog(*this);
    for (const layout::TColorSetting& color : layout::ColorSettings)
        (dialog.*color.Swatch).Color = this->*color.Field;
    dialog.SetTrayIconOriginal(FTrayIconOriginal);
    dialog.SetTrayIconMuted(FTrayIconMuted);
    // The launch edits first: their change event selects "Launch", then the option decides.
    dialog.edLaunchPath.SetText(FDefaultPopupMenuCommand);
    dialog.edLaunchName.SetText(FPopupMenuName);
    // A negative Kind marks an option the dialog is not given. An entry without a field is read
    // through GetShowTooltips instead.
    for (const layout::TOptionSetting& option : layout::OptionSettings)
        if (option.Kind >= 0)
            dialog.SetOptions(option.Kind, option.Field ? this->*option.Field : GetShowTooltips());
    for (int n = 1; n <= 4; ++n)
        dialog.edPresetName[n].SetText(FPresetNames[n]);
    for (const winmm::TMixerTarget& device : ChoosableTargets()) {
        // The size before Add is the index this device is about to get. If no device matches, the
        // index stays -1, Value() is empty and ApplyOptions leaves the sound card alone.
        if (device.Choice == SoundDevice)
            dialog.cbSoundCard.ItemIndex = static_cast<int>(dialog.cbSoundCard.Items.size());
        dialog.cbSoundCard.Add(device.Caption, device.Choice);
    }
    const int limit =
        HasVolumeLimit() ? VolumeLimit(TargetState().Controlled.Name) : layout::DefaultVolumeLimit;
    for (int percent = layout::LowestVolumeLimit; percent <= layout::HighestVolumeLimit;
         percent += layout::VolumeLimitStep) {
        // The percentages rise, so the last one not above the limit stays selected: with entries
        // 100, 110 and 120, a limit of 115 shows 110.
        if (percent <= limit)
            dialog.cbVolumeLimit.ItemIndex = static_cast<int>(dialog.cbVolumeLimit.Items.size());
        dialog.cbVolumeLimit.Add(std::to_string(percent) + " %", std::to_string(percent));
    }
    dialog.cbVolumeLimit.Enabled = HasVolumeLimit();
    dialog.cbAutostart.Checked = AutostartEnabled();
    if (VolumeKeys && !VolumeKeys->Offered)
        dialog.VolumeKeysNote =
            Tr("Options", "This desktop lets no program have its keys: bind them in the "
                          "compositor to kestrelwave --volume=+5, --volume=-5, --mute and "
                          "--mic-mute");
    else if (VolumeKeys && !VolumeKeys->Taken.empty()) {
        std::string taken;
        for (const std::string& key : VolumeKeys->Taken)
            taken += (taken.empty() ? "" : ", ") + key;
        dialog.VolumeKeysNote = TrArg(Tr("Options", "Taken by another program: %1"), {taken});
    }

    // The menu item is off while the dialog is up, so that it cannot open a second one.
    miOptions.Enabled = false;
    const TModalResult result = dialog.ShowModal();
    miOptions.Enabled = true;
    if (result == mrOk)
        ApplyOptions(dialog);
}

void TfmMain::ApplyOptions(TfmOptions& dialog) {
    for (const layout::TColorSetting& color : layout::ColorSettings)
        (this->*color.Set)((dialog.*color.Swatch).Color);
    SetTrayIconOriginal(dialog.TrayIconOriginal());
    SetTrayIconMuted(dialog.TrayIconMuted());
    // Through the setter where setting does more than change the field.
    for (const layout::TOptionSetting& option : layout::OptionSettings) {
        if (option.Kind < 0)
            continue;
        // An entry without a field, which the filling loop allows for, needs a setter here, since
        // the other branch dereferences the field pointer.
        if (option.Set)
            (this->*option.Set)(dialog.Options(option.Kind));
        else
            this->*option.Field = dialog.Options(option.Kind);
    }
    FDefaultPopupMenuCommand = dialog.edLaunchPath.Text;
    FPopupMenuName = dialog.edLaunchName.Text;
    miMixer.Caption = FPopupMenuName;
    WriteSilently([&] {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::ProgramKey);
        registry.WriteString(layout::PopupMenuCommand, FDefaultPopupMenuCommand);
        registry.WriteString(layout::PopupMenuName, FPopupMenuName);
        registry.CloseKey();
    });
    for (int n = 1; n <= 4; ++n)
        FPresetNames[n] = dialog.edPresetName[n].Text;
    for (int n = 1; n <= 4; ++n)
        WriteSilently([&] {
            reg::TRegistry registry(Registry);
            OpenMachineKey(registry, layout::PresetKey(n));
            registry.WriteString(layout::PresetName, FPresetNames[n]);
            registry.CloseKey();
        });
    DescribeForAccessibility(); // the presets' names
    // The desktop page: the limit of the output the dialog showed, then the sound card as the
    // menu chooses it, the autostart entry as the menu writes it.
    if (const std::string limit = dialog.cbVolumeLimit.Value();
        dialog.cbVolumeLimit.Enabled && !limit.empty())
        SetVolumeLimit(std::stoi(limit));
    // Comes after the limit, which was read for the target controlled when the dialog opened;
    // selecting another device first could change that target.
    if (const std::string device = dialog.cbSoundCard.Value();
        !device.empty() && device != SoundDevice)
        SelectSoundDevice(device);
    if (dialog.cbAutostart.Checked != AutostartEnabled())
        SetAutostart(dialog.cbAutostart.Checked, Application.ExeName(), StartArguments);
}
