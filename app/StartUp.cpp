// Start-up and shutdown: the start-up sequence, window placement, the start-hidden timer, the
// close query and the destruction handler.
#include "app/GuardedRead.h"
#include "app/RegistryLayout.h"
#include "app/unMain.h"

#include "platform/Translate.h"
#include "skin/SkinRects.h"
#include <algorithm>

namespace {

// The program's own path with its extension replaced by ".hlp".
std::string HelpFileOf(const std::string& exeName) {
    const auto slash = exeName.rfind('/');
    const auto dot = exeName.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? exeName.substr(0, dot) : exeName) + ".hlp";
}

} // namespace

void TfmMain::FormCreate() {
    TraySecondClick = false;

    {
        reg::TRegistry registry(Registry);
        registry.RootKey = reg::HKEY_CURRENT_USER;
        unsigned interval = layout::DefaultDoubleClickSpeed;
        if (registry.OpenKey(layout::MouseKey, false)) {
            const std::int32_t stored = ReadIntegerOr(registry, layout::DoubleClickSpeed,
                                                      static_cast<std::int32_t>(interval));
            // No interval, or one beyond a timer's range, would leave the tray without clicks:
            // the desktop's own interval stands in; the stored value is left as it is.
            interval = stored > 0 ? static_cast<unsigned>(stored) : Application.DoubleClickTime();
        }
        CloseAfterReading(registry);
        tmDoubleClick->SetInterval(interval);
    }

    {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::ProgramKey);
        FDefaultPopupMenuCommand =
            ReadStringOr(registry, layout::PopupMenuCommand, layout::DefaultPopupMenuCommand);
        // The menu text the user has not set is the default in the user's language.
        FPopupMenuName = ReadStringOr(registry, layout::PopupMenuName,
                                      Tr("Menu", layout::DefaultPopupMenuName.c_str()));
        miMixer.Caption = FPopupMenuName;
        CloseAfterReading(registry);
        registry.OpenKey(layout::ColorsKey, true);
        FTrayIconOriginal = ReadIntegerOr(registry, layout::TrayIconOriginal, 0);
        FTrayIconMuted = ReadIntegerOr(registry, layout::TrayIconMuted, 0);
        CloseAfterReading(registry);
    }

    ShowNormalTrayIcon();
    TrayIcon->Show();

    if (waveOutGetNumDevs() < 1) {
        Application.MessageBox(Tr("Messages", "Sound card not found"), Application.Title(),
                               ui::MB_OK);
        Application.Terminate();
        FNoSoundCard = true;
        tmStartUp->SetEnabled(FStartMinimized);
        return;
    }

    Application.OnHint = [this] {
        ShowApplicationHint();
    };
    Application.OnMinimize = [this] {
        AppMinimize();
    };
    Application.SetHelpFile(HelpFileOf(Application.ExeName()));
    LoadPresetNames();

    {
        reg::TRegistry registry(Registry);
        OpenMachineKey(registry, layout::ProgramKey);
        for (const layout::TOptionSetting& option : layout::OptionSettings) {
            const bool value = option.ReadAtStart
                                   ? ReadBoolOr(registry, option.Name, option.Default)
                                   : option.Default;
            if (option.Field)
                this->*option.Field = value;
            else
                Application.SetShowHint(value);
        }
        FWindow->SetStayOnTop(FAlwaysOnTop);
        CloseAfterReading(registry);
    }
    TakeVolumeKeys(FVolumeKeys);

    TSkinColours colors{};
    for (int role = 0; role < ColourRoles; ++role) {
        const layout::TColorSetting& color = layout::ColorSettings[role];
        colors[role] = this->*color.Field = ReadColor(color.Name, color.Default);
    }
    Prepare(colors);

    StoreMode = false;

    ActivateMixer();

    FWindow->SetBounds(FWindow->Left(), FWindow->Top(), WindowWidth, WindowHeight);
    ApplyWindowShape();
    PlaceWindow();
    RefreshDisplay();

    tmStartUp->SetEnabled(FStartMinimized);
}

void TfmMain::ActivateMixer() {
    FollowDriver();
    // A mixer that cannot be opened is no reason to stop: the ranges not yet set stay zero.
    RangesSet = false;
    try {
        Mixer->SetActive(true);
        // Bounds are taken as 16-bit values, their differences as 32-bit signed integers.
        auto difference = [](std::uint16_t max, std::uint16_t min) {
            return static_cast<std::int32_t>(max) - static_cast<std::int32_t>(min);
        };
        if (Mixer->HasControl(mcMasterVolume)) {
            VolumeMax = static_cast<std::uint16_t>(Mixer->ControlMax(mcMasterVolume));
            VolumeMin = static_cast<std::uint16_t>(Mixer->ControlMin(mcMasterVolume));
            VolumeStep = static_cast<std::uint16_t>(difference(VolumeMax, VolumeMin) / 46);
        }
        if (Mixer->HasControl(mcTreble)) {
            TrebleMin = static_cast<std::uint16_t>(Mixer->ControlMin(mcTreble));
            TrebleMax = static_cast<std::uint16_t>(Mixer->ControlMax(mcTreble));
            TrebleStep = static_cast<std::uint16_t>(difference(TrebleMax, TrebleMin) / 64);
        }
        if (Mixer->HasControl(mcBass)) {
            BassMin = static_cast<std::uint16_t>(Mixer->ControlMin(mcBass));
            BassMax = static_cast<std::uint16_t>(Mixer->ControlMax(mcBass));
            BassStep = static_cast<std::uint16_t>(difference(BassMax, BassMin) / 64);
        }
        RangesSet = true;
    } catch (const std::exception&) {
        // Activation fails silently: the ranges it did not set stay zero.
    }
    // The controls a screen reader is offered are the card's.
    DescribeForAccessibility();
}

void TfmMain::PlaceWindow() {
    reg::TRegistry registry(Registry);
    OpenMachineKey(registry, layout::ProgramKey);
    gdi::TRect workArea;
    const bool haveWorkArea = Application.GetWorkArea(workArea);
    // One edge: the stored one, or the work area's far edge, or the screen's; a window that lies
    // wholly beyond the screen comes back to its edge, one that only crosses it stays.
    auto place = [&](const char* name, int workAreaEnd, int screenSize, int size) {
        int edge =
            ReadIntegerOr(registry, name, haveWorkArea ? workAreaEnd - size : screenSize - size);
        if (edge < 0)
            edge = 0;
        else if (edge > screenSize)
            edge = screenSize - size;
        return edge;
    };
    const int width = FWindow->Width(), height = FWindow->Height();
    const int left = place(layout::WindowLeft, workArea.Right, Application.ScreenWidth(), width);
    const int top = place(layout::WindowTop, workArea.Bottom, Application.ScreenHeight(), height);
    FWindow->SetBounds(left, top, width, height);
    FScreenSize = {Application.ScreenWidth(), Application.ScreenHeight()};
    CloseAfterReading(registry);
}

namespace {

// One edge of the window: just inside the work area where a panel at either end covers the
// window, else where it was put; a window hanging over the screen's own edge stays so, unless
// the screen itself changed (another size, scale or output), which brings every part of it back.
int Inside(int edge, int size, int areaStart, int areaEnd, int screen, bool screenChanged) {
    if (screenChanged && (edge < 0 || edge + size > screen))
        return std::max(areaStart, std::min(edge, areaEnd - size));
    if (areaStart > 0 && edge < areaStart && edge + size > 0)
        return areaStart;
    if (areaEnd < screen && edge + size > areaEnd && edge < screen)
        return std::max(areaStart, areaEnd - size);
    return edge;
}

} // namespace

TfmMain::TPlace TfmMain::ChosenPlace() const {
    const TPlace now{FWindow->Left(), FWindow->Top()};
    return FNudged && now == FNudgedPlace ? FChosenPlace : now;
}

void TfmMain::WorkAreaChange() {
    gdi::TRect area;
    if (!Application.PlacesWindows() || !Application.GetWorkArea(area))
        return;
    const TPlace chosen = ChosenPlace();
    const int width = FWindow->Width(), height = FWindow->Height();
    // The place the user has now was chosen on the screen seen last; one the program nudged
    // keeps the screen it was chosen on.
    const TPlace screen{Application.ScreenWidth(), Application.ScreenHeight()};
    if (!(FNudged && TPlace{FWindow->Left(), FWindow->Top()} == FNudgedPlace))
        FChosenScreen = FScreenSize;
    FScreenSize = screen;
    const bool screenChanged = !(screen == FChosenScreen);
    const TPlace inside{
        Inside(chosen.Left, width, area.Left, area.Right, screen.Left, screenChanged),
        Inside(chosen.Top, height, area.Top, area.Bottom, screen.Top, screenChanged)};
    FChosenPlace = chosen;
    FNudgedPlace = inside;
    FNudged = !(inside == chosen);
    if (!(inside == TPlace{FWindow->Left(), FWindow->Top()}))
        FWindow->SetBounds(inside.Left, inside.Top, width, height);
}

void TfmMain::tmStartUpTimer() {
    tmStartUp->SetEnabled(false);
    // At the start of a session the notification area may come a little after the applet: the
    // window hides, and shows itself again when none has come within the wait.
    const bool trayPresent = TrayIcon->Available();
    FWindow->Hide();
    miMinimize.Caption = Tr("Menu", "Restore");
    FStartMinimized = true;
    if (!trayPresent)
        tmTrayWait->SetEnabled(true);
}

void TfmMain::tmTrayWaitTimer() {
    tmTrayWait->SetEnabled(false);
    if (TrayIcon->Available() || FWindow->Visible())
        return;
    FWindow->Show();
    miMinimize.Caption = Tr("Menu", "Minimize");
}

void TfmMain::FormCloseQuery(bool& canClose) {
    if (Mixer) {
        Mixer->SetActive(false);
        Mixer.reset();
    }
    canClose = true;
}

void TfmMain::FormDestroy() {
    if (!FNoSoundCard)
        ExitSave();
    FShapeEllipse.reset();
}
