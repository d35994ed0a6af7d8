// The settings store: preset names, colours, the option setters that write at once, and the
// exit save.
#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"

void TfmMain::LoadPresetNames() {
    // A first start makes the four keys: one save for them all.
    TReadingTogether together(Registry);
    for (int n = 1; n <= 4; ++n) {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::PresetKey(n));
        FPresetNames[n] = ReadStringOr(registry, layout::PresetName, layout::DefaultPresetName(n));
        CloseAfterReading(registry);
    }
}

gdi::TColor TfmMain::ReadColor(const std::string& name, gdi::TColor defaultValue) {
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::ColorsKey);
    const gdi::TColor color = static_cast<gdi::TColor>(
        ReadIntegerOr(registry, name, static_cast<std::int32_t>(defaultValue)));
    CloseAfterReading(registry);
    return color;
}

void TfmMain::WriteColor(const std::string& name, std::int32_t value) {
    WriteSilently([&] {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::ColorsKey);
        registry.WriteInteger(name, value);
        registry.CloseKey();
    });
}

void TfmMain::WriteOption(int kind, bool value) {
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::ProgramKey);
    registry.WriteBool(layout::Option(kind).Name, value);
    registry.CloseKey();
}

void TfmMain::SetDoubleClickMute(bool value) {
    if (value == FDoubleClickMute)
        return;
    FDoubleClickMute = value;
    WriteOption(okDoubleClickMute, value);
}

bool TfmMain::GetShowTooltips() const {
    return Application.ShowHint();
}

void TfmMain::SetShowTooltips(bool value) {
    if (value == GetShowTooltips())
        return;
    Application.SetShowHint(value);
    WriteOption(okShowTooltips, value);
}

void TfmMain::SetAlwaysOnTop(bool value) {
    if (value == FAlwaysOnTop)
        return;
    FAlwaysOnTop = value;
    // The combined region belongs to the window that the style switch replaces.
    FShapeEllipse.reset();
    FWindow->SetStayOnTop(value);
    ApplyWindowShape();
    FWindow->Repaint();
    WriteOption(okAlwaysOnTop, value);
}

void TfmMain::SetTrayIconOriginal(std::int32_t value) {
    if (value == FTrayIconOriginal)
        return;
    FTrayIconOriginal = value;
    if (!FMuted)
        ShowNormalTrayIcon();
    WriteColor(layout::TrayIconOriginal, value);
}

void TfmMain::SetTrayIconMuted(std::int32_t value) {
    if (value == FTrayIconMuted)
        return;
    FTrayIconMuted = value;
    if (FMuted)
        ShowMutedTrayIcon();
    WriteColor(layout::TrayIconMuted, value);
}

void TfmMain::ExitSave() {
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::ProgramKey);
    // A place the program could not know is not stored: the one stored stays for the next start
    // that can place the window.
    if (Application.PlacesWindows()) {
        const TPlace place = ChosenPlace();
        registry.WriteInteger(layout::WindowLeft, place.Left);
        registry.WriteInteger(layout::WindowTop, place.Top);
    }
    for (const layout::TOptionSetting& option : layout::OptionSettings)
        if (option.SavedAtExit)
            registry.WriteBool(option.Name, this->*option.Field);
    registry.CloseKey();
}
