// TfmMain: the applet's main window, which owns all of its state and holds its behaviour.
// Its methods are defined in the folder of the subsystem they belong to.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "mixer/cmpMidiMixer.h"
#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Region.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/Application.h"

class TfmMain {
public:
    // Builds the form and its components as its resource declares them, then runs FormCreate.
    TfmMain(ui::IApplication& application, reg::IRegistryStore& registry);
    // Runs FormDestroy; the components, the tray icon among them, go after it.
    ~TfmMain();
    TfmMain(const TfmMain&) = delete;
    TfmMain& operator=(const TfmMain&) = delete;

    ui::IMainWindow& Window() { return *FWindow; }

    // Start-up and shutdown.
    void FormCreate();
    void FormCloseQuery(bool& canClose);
    void FormDestroy();
    void tmStartUpTimer();
    void PlaceWindow();

    // Settings store.
    void LoadPresetNames();
    gdi::TColor ReadColor(const std::string& name, gdi::TColor defaultValue);
    void WriteColor(const std::string& name, std::int32_t value);
    void SetDoubleClickMute(bool value);
    bool GetShowTooltips() const;
    void SetShowTooltips(bool value);
    void SetAlwaysOnTop(bool value);
    void SetTrayIconOriginal(std::int32_t value);
    void SetTrayIconMuted(std::int32_t value);
    void ExitSave();

    // Tray icon and window states.
    void ShowNormalTrayIcon();
    void ShowMutedTrayIcon();
    void MinimizeToTray();
    void RestoreWindow();
    void miMinimizeClick();
    void miExitClick();

    // Skin composition and window shape.
    void ApplyWindowShape();
    void FormPaint(ui::ICanvas& canvas);

    // The platform the window lives on.
    ui::IApplication& Application;
    reg::IRegistryStore& Registry;

    // Components, as the form declares them.
    std::unique_ptr<ui::IMainWindow> FWindow;
    std::unique_ptr<TMidiMixer> Mixer; // gone after FormCloseQuery
    std::unique_ptr<ui::ITrayIcon> TrayIcon;
    std::unique_ptr<ui::ITimer> tmDoubleClick;
    std::unique_ptr<ui::ITimer> tmStartUp;
    ui::TMenuItem miMinimize, N2, miMute, miMixer, miOptions, N3, miAbout, N1, miExit;
    ui::TPopupMenu MainMenu;
    gdi::TImageList ilOriginal{16, 16};
    gdi::TImageList ilMuted{16, 16};
    gdi::TBitmap24 imBuffer{80, 134};

    // Options, as stored in the registry under the same names.
    bool FStartMinimized = false;
    bool FAlwaysOnTop = false;
    bool FHideIfNotInUse = false;
    bool FMinimizeInTray = false;
    bool FDoubleClickMute = false;
    bool FReverse = false;
    bool FNormalizeBass = false;
    bool FNormalizeTreble = false;
    bool FNormalizeBalance = false;
    bool FNormalizeVolume = false;
    gdi::TColor FBkgColor = 0;
    gdi::TColor FPresetsColor = 0;
    gdi::TColor FSliderColor = 0;
    gdi::TColor FHighColor = 0;
    gdi::TColor FMidColor = 0;
    gdi::TColor FLowColor = 0;
    gdi::TColor FIndicatorBkgColor = 0;
    gdi::TColor FIndicatorFrgColor = 0;
    std::int32_t FTrayIconOriginal = 0;
    std::int32_t FTrayIconMuted = 0;
    std::string FDefaultPopupMenuCommand;
    std::string FPopupMenuName;
    std::array<std::string, 5> FPresetNames; // entries 1 to 4

    // Control ranges, zero until the mixer's bounds set them.
    std::uint16_t VolumeMin = 0, VolumeMax = 0, VolumeStep = 0;
    std::uint16_t TrebleMin = 0, TrebleMax = 0, TrebleStep = 0;
    std::uint16_t BassMin = 0, BassMax = 0, BassStep = 0;
    bool FMuted = false;

    // Flags of the tray click decision and the store latch.
    bool TraySecondClick = false;
    bool StoreMode = false;

    // The part of the window shape that the program still owns once the shape is handed over.
    std::optional<gdi::TRegion> FShapeEllipse;
    // Start-up ended at "Sound card not found": nothing is saved at exit.
    bool FNoSoundCard = false;
};
