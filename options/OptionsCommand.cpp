// "Options..." of the main window: the dialog filled from the main window, shown modally, and
// its settings written back through the main window's setters on Apply and OK.
#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"
#include "options/unOptions.h"
#include "platform/registry/Registry.h"

void TfmMain::miOptionsClick() {
    TfmOptions dialog(*this);
    dialog.SetBkgColor(FBkgColor);
    dialog.SetPresetsColor(FPresetsColor);
    dialog.SetSliderColor(FSliderColor);
    dialog.SetHighColor(FHighColor);
    dialog.SetMidColor(FMidColor);
    dialog.SetLowColor(FLowColor);
    dialog.SetIndicatorBkgColor(FIndicatorBkgColor);
    dialog.SetIndicatorFrgColor(FIndicatorFrgColor);
    dialog.SetTrayIconOriginal(FTrayIconOriginal);
    dialog.SetTrayIconMuted(FTrayIconMuted);
    // The launch edits first: their change event selects "Launch", then the option decides.
    dialog.edLaunchPath.SetText(FDefaultPopupMenuCommand);
    dialog.edLaunchName.SetText(FPopupMenuName);
    const bool values[] = {FAlwaysOnTop,      FHideIfNotInUse, FMinimizeInTray, GetShowTooltips(),
                           FDoubleClickMute,  FReverse,        FNormalizeBass,  FNormalizeTreble,
                           FNormalizeBalance, FNormalizeVolume};
    for (int kind = okAlwaysOnTop; kind <= okNormalizeVolume; ++kind)
        dialog.SetOptions(kind, values[kind]);
    for (int n = 1; n <= 4; ++n)
        dialog.edPresetName[n].SetText(FPresetNames[n]);

    miOptions.Enabled = false;
    const TModalResult result = dialog.ShowModal();
    miOptions.Enabled = true;
    if (result == mrOk)
        ApplyOptions(dialog);
}

void TfmMain::ApplyOptions(TfmOptions& dialog) {
    SetBkgColor(dialog.BkgColor());
    SetPresetsColor(dialog.PresetsColor());
    SetSliderColor(dialog.SliderColor());
    SetHighColor(dialog.HighColor());
    SetMidColor(dialog.MidColor());
    SetLowColor(dialog.LowColor());
    SetIndicatorBkgColor(dialog.IndicatorBkgColor());
    SetIndicatorFrgColor(dialog.IndicatorFrgColor());
    SetTrayIconOriginal(dialog.TrayIconOriginal());
    SetTrayIconMuted(dialog.TrayIconMuted());
    SetAlwaysOnTop(dialog.Options(okAlwaysOnTop));
    FHideIfNotInUse = dialog.Options(okHideIfNotInUse);
    FMinimizeInTray = dialog.Options(okMinimizeInTray);
    SetShowTooltips(dialog.Options(okShowTooltips));
    SetDoubleClickMute(dialog.Options(okDoubleClickMute));
    FDefaultPopupMenuCommand = dialog.edLaunchPath.Text;
    FPopupMenuName = dialog.edLaunchName.Text;
    miMixer.Caption = FPopupMenuName;
    WriteSilently([&] {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::ProgramKey);
        registry.WriteString("DefaultPopupMenuCommand", FDefaultPopupMenuCommand);
        registry.WriteString("PopupMenuName", FPopupMenuName);
        registry.CloseKey();
    });
    FReverse = dialog.Options(okReverse);
    FNormalizeBass = dialog.Options(okNormalizeBass);
    FNormalizeTreble = dialog.Options(okNormalizeTreble);
    FNormalizeBalance = dialog.Options(okNormalizeBalance);
    FNormalizeVolume = dialog.Options(okNormalizeVolume);
    for (int n = 1; n <= 4; ++n)
        FPresetNames[n] = dialog.edPresetName[n].Text;
    for (int n = 1; n <= 4; ++n)
        WriteSilently([&] {
            reg::TRegistry registry(Registry);
            OpenMachineKey(registry, layout::PresetKey(n));
            registry.WriteString("Name", FPresetNames[n]);
            registry.CloseKey();
        });
}
