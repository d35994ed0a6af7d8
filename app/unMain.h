// TfmMain: the applet's main window, which owns all of its state and holds its behaviour.
// Its methods are defined in the folder of the subsystem they belong to.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "input/HitRegions.h"
#include "mixer/cmpMidiMixer.h"
#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Region.h"
#include "platform/registry/RegistryStore.h"
#include "platform/ui/Application.h"
#include "platform/winmm/DriverSelection.h"
#include "platform/winmm/MixerDriver.h"
#include "skin/SkinImages.h"

// The reason text for a failed shell open's result code; empty for codes without one.
std::string ShellErrorReason(int result);

class TfmOptions;

class TfmMain : public TSkinImages {
public:
    // Builds the window, its menu, tray icon, timers and mixer component, each set up as the
    // start expects to find it, then runs FormCreate.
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
    // A window that started hidden without a notification area shows itself after the wait.
    void tmTrayWaitTimer();
    void PlaceWindow();
    // The work area changed: a face that a panel now covers moves just inside it, and one moved
    // so goes back to the place the user chose once that is clear again.
    void WorkAreaChange();
    // A window's top-left corner on the screen.
    struct TPlace {
        int Left = 0, Top = 0;
        bool operator==(const TPlace&) const = default;
    };
    // Where the window is to be stored: the place the user chose, not the one it was moved to.
    TPlace ChosenPlace() const;

    // Settings store.
    void LoadPresetNames();
    gdi::TColor ReadColor(const std::string& name, gdi::TColor defaultValue);
    void WriteColor(const std::string& name, std::int32_t value);
    // Stores the Boolean option of a kind of the options dialog under its name.
    void WriteOption(int kind, bool value);
    void SetDoubleClickMute(bool value);
    bool GetShowTooltips() const;
    void SetShowTooltips(bool value);
    void SetAlwaysOnTop(bool value);
    void SetTrayIconOriginal(std::int32_t value);
    void SetTrayIconMuted(std::int32_t value);
    void ExitSave();

    // Tray icon and window states.
    void ShowNormalTrayIcon();
    // The tray's state line: "Volume 65 %" or "Muted", sent only when it changes.
    void ShowTrayState();
    void ShowMutedTrayIcon();
    // The one of the two that belongs to the mute state.
    void ShowMuteTrayIcon();
    void ShowTrayPicture(const gdi::TImageList& list, int index);
    void MinimizeToTray();
    void RestoreWindow();
    void miMinimizeClick();
    void miExitClick();
    void AppMinimize();
    // A notification area came or went: the window's task-list entry follows, and a window
    // hidden in one that went shows itself when none has come back within the wait.
    void TrayAvailabilityChange();
    void ShowApplicationHint();
    void WindowPointerLeave();
    void TrayIconClick();
    void TrayIconDblClick();
    void StartClickTimer();
    void tmDoubleClickTimer();
    void LaunchMixerApp();
    void FormKeyDown(int key, ui::TShiftState shift);
    // The wheel over the window or the tray icon: the volume a step a notch, the balance kept.
    void WheelVolume(int notches);
    // The louder channel moved by `delta` of the volume's range, stopping at the ends, the
    // balance kept.
    void TurnVolume(std::int32_t delta);
    // A command of another start of the program (`--volume=+5`, `--mute`, `--status`, ...):
    // done as the keys do it, answered with "ok", the status line, or "error" and why.
    std::string RunCommand(const std::string& command);
    // The louder channel set, the other at its share of it; the knob and readout follow.
    void SetLouderChannel(std::int32_t louder);
    // The knob and readout of the volume after the wheel, painted.
    void ShowWheelLevel();
    // The knobs and the readout drawn as the mixer stands, for changes that came while the face
    // was off the screen.
    void CatchUpFace();
    void RememberBalance();
    // The channels' shares of the louder one; at silence the ones remembered.
    struct TShares {
        double Left = 1, Right = 1;
    };
    TShares ChannelShares() const;
    // The volume as the readout gives it, and as the tray and notifications say it: "Volume 65 %"
    // or "Muted".
    std::int32_t VolumeLevel() const;
    std::string LevelText() const;
    void TrayIconMiddleClick();
    // The desktop's volume keys: raise and lower as a wheel notch, mute as the mute button.
    void VolumeKeyPress(ui::TVolumeKey key);
    // Takes the volume keys, or lets them go.
    void TakeVolumeKeys(bool take);
    void SetVolumeKeys(bool value);
    void SetNotifications(bool value);
    void SetReverseWheel(bool value);
    // A change made away from the face while it is hidden: a notification shows the level.
    void NotifyLevel();
    void miMixerClick();
    void miAboutClick();
    void miOptionsClick();
    // The write-back of the options dialog's settings, by Apply and by OK.
    void ApplyOptions(TfmOptions& dialog);

    // Control state and mixer synchronisation.
    void ReadMixerState();
    void ApplyToMixer();
    void ToggleMute();
    void Normalize();
    void MixerControlChange(TMidiMixer& sender, TMixerControlType control);
    // The device's lines changed: the mixer is opened again and the face shown as at a start.
    void MixerLineChange();
    // The state and the knobs from the mixer's cached values.
    void ShowMixerState();
    // Whether the mixer still exists and has the control.
    bool Has(TMixerControlType control) const { return Mixer && Mixer->HasControl(control); }

    // Skin composition, recolouring and window shape.
    void ApplyWindowShape();
    void FormPaint(ui::ICanvas& canvas);
    void RefreshDisplay();
    void RebuildVolumeImages();
    void DrawDial();
    void SetBkgColor(gdi::TColor value);
    void SetPresetsColor(gdi::TColor value);
    void SetSliderColor(gdi::TColor value);
    void SetHighColor(gdi::TColor value);
    void SetMidColor(gdi::TColor value);
    void SetLowColor(gdi::TColor value);
    void SetIndicatorBkgColor(gdi::TColor value);
    void SetIndicatorFrgColor(gdi::TColor value);

    // Drawing a button released or pressed: the minimize, store, preset and corner buttons.
    void DrawButton(THitRegion button, bool pressed);

    // Indicator and knobs.
    void DrawIndicatorText(const std::string& text);
    void ShowTreble(bool erase, bool save, bool draw, bool readout);
    void ShowBass(bool erase, bool save, bool draw, bool readout);
    void ShowVolume(bool erase, bool save, bool draw, bool readout);
    void ShowMuted();
    // The three knobs in their order, without readouts.
    void ShowKnobs(bool erase, bool save, bool draw);

    // Menu commands.
    void miMuteClick();
    void miAutostartClick();
    // The "Sound card" submenu from the outputs and inputs offered, the one in use checked.
    void FillSoundCardMenu();
    // The submenus of the targets as they are now: the sound card, the applications, the default
    // output, and the microphone's mute where there is one.
    void FillTargetMenus();
    // Switches to the target at once and stores the choice unless it is a stream; the one in use
    // stays when the new one has no sound card.
    void SelectSoundDevice(const std::string& choice);
    // The driver of a choice in use: the mixer component is opened on it and the face redrawn.
    void InstallDriver(std::unique_ptr<winmm::IMixerDriver> driver, const std::string& choice);
    // The driver's targets changed: a stream that the face controlled and that ended hands the
    // face back.
    void TargetsChange();
    // The installed driver's events and the output limits, taken up at each activation.
    void FollowDriver();
    // Opens the mixer component on the installed driver and takes the controls' ranges.
    void ActivateMixer();
    // The targets the installed driver offers, and their state.
    winmm::IMixerTargets* DriverTargets() const;
    const winmm::TTargetState& TargetState() const;
    // The outputs, inputs or streams of the driver in use and of the other sound systems.
    std::vector<winmm::TMixerTarget> SoundTargets(winmm::TTargetKind kind) const;
    // What can be chosen as the face's device: "Default", the outputs, "Default input", the
    // inputs.
    std::vector<winmm::TMixerTarget> ChoosableTargets() const;
    // The choice of "Default input": the sound server's default source, else ALSA's capture.
    std::string DefaultInputChoice() const;
    // "Mute microphone": the default input's mute, with a notification of the new state.
    void ToggleMicMute();
    // The highest volume of a sound server output, in percent; whether the output in use has
    // one, and setting it.
    int VolumeLimit(const std::string& output);
    bool HasVolumeLimit() const;
    void SetVolumeLimit(int percent);

    // The face for assistive technology: its controls, set and pressed through the operations
    // of the gestures they stand for.
    void DescribeForAccessibility();
    // The balance from -100 (left only) to 100 (right only).
    int Balance() const;
    void SetVolumePercent(int percent);
    void SetBalance(int balance);
    void SetToneDecibels(TMixerControlType control, int decibels);

    // Presets.
    void ToggleStoreMode();
    // A preset button: stores into the preset while the store latch is on, else recalls it.
    void PressPreset(int n);
    void StorePreset(int n);
    void RecallPreset(int n);

    // Hit regions, pointer mappings and gestures.
    std::string HintOf(THitRegion region) const;
    void SetTrebleFromX(int x);
    void SetBassFromX(int x);
    void SetVolumeFromPoint(int x, int y);
    // A press or drag on a track or the pad: the knob under the pointer, shown with its value,
    // written to the mixer and painted; false, with nothing done, without the control.
    bool MoveKnob(THitRegion track, int x, int y);
    // Where the track's or the pad's knob was last drawn.
    gdi::TRect KnobRect(THitRegion track) const;
    void FormMouseDown(ui::TMouseButton button, ui::TShiftState shift, int x, int y);
    void FormMouseMove(ui::TShiftState shift, int x, int y);
    void FormMouseUp(ui::TMouseButton button, ui::TShiftState shift, int x, int y);
    // After a release: the face shows the mixer's values, the readout included.
    void SettleAfterGesture();

    // Shows the options dialog modally: the desktop's view of it, bound to its controls.
    std::function<void(TfmOptions& dialog)> OptionsView;
    // The real sound devices, which the program entry provides: the targets of the sound systems
    // other than the driver in use (ALSA's cards), and a driver for one of them (raising
    // Exception for a choice it does not know).
    std::function<std::vector<winmm::TMixerTarget>()> ListSoundDevices;
    std::function<std::unique_ptr<winmm::IMixerDriver>(const std::string& choice)>
        CreateSoundDriver;
    // The options the applet was started with that choose its files and device, which the
    // autostart entry starts it with too.
    std::vector<std::string> StartArguments;
    // The device in use, in the --mixer syntax, and the one a stream's face goes back to.
    std::string SoundDevice = winmm::DefaultSoundDevice;
    std::string FReturnDevice = winmm::DefaultSoundDevice;

    // The platform the window lives on.
    ui::IApplication& Application;
    reg::IRegistryStore& Registry;

    // A device chosen from the menu, in use until the next choice; the mixer component goes
    // before it.
    std::unique_ptr<winmm::IMixerDriver> FChosenDriver;
    std::unique_ptr<winmm::TMixerDriverInstallation> FChosenDriverInstallation;

    // The window's components, made by the constructor before FormCreate runs.
    std::unique_ptr<ui::IMainWindow> FWindow;
    std::unique_ptr<TMidiMixer> Mixer; // gone after FormCloseQuery
    std::unique_ptr<ui::ITrayIcon> TrayIcon;
    std::unique_ptr<ui::IVolumeKeys> VolumeKeys; // while FVolumeKeys
    std::unique_ptr<ui::INotifier> Notifier;
    std::unique_ptr<ui::ITimer> tmDoubleClick;
    std::unique_ptr<ui::ITimer> tmStartUp;
    std::unique_ptr<ui::ITimer> tmTrayWait; // 5 s
    ui::TMenuItem miMinimize, N2, miMute, miMixer, miOptions, miSoundCard, miApplications,
        miDefaultOutput, miMicMute, miAutostart, N3, miAbout, N1, miExit;
    ui::TPopupMenu MainMenu;

    // Options, as stored in the registry under the same names.
    bool FStartMinimized = false;
    bool FReverseWheel = false;
    bool FVolumeKeys = false;
    bool FNotifications = false;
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
    std::string FTrayState;
    std::string FDefaultPopupMenuCommand;
    std::string FPopupMenuName;
    std::array<std::string, 5> FPresetNames; // entries 1 to 4

    // Control ranges, zero until the mixer's bounds set them.
    std::uint16_t VolumeMin = 0, VolumeMax = 0, VolumeStep = 0;
    std::uint16_t TrebleMin = 0, TrebleMax = 0, TrebleStep = 0;
    std::uint16_t BassMin = 0, BassMax = 0, BassStep = 0;
    // Whether activation succeeded and set the ranges; no control is written before.
    bool RangesSet = false;
    // The level at the top of the volume's range, in percent of the output's normal volume.
    int FVolumeTop = 100;
    // The channels' shares of the louder one, as last seen above silence; the wheel keeps them.
    TShares FWheelShares;
    bool FMuted = false;
    // The mute state the dial and tone bars were last drawn in.
    bool DrawnMuted = false;

    // Knob positions in window pixels, and where each knob was last drawn.
    std::int32_t VolumeX = 0, VolumeY = 0, TrebleX = 0, BassX = 0;
    std::int32_t DrawnVolumeX = 0, DrawnVolumeY = 0, DrawnTrebleX = 0, DrawnBassX = 0;
    // Changes came while the face was hidden and were not drawn: nobody sees them, and a key
    // press costs less without them. The face catches up at its next paint.
    bool FFaceBehind = false;

    // Flags of the tray click decision, the left button held over the window, and the store
    // latch.
    bool TraySecondClick = false;
    bool MouseIsDown = false;
    bool StoreMode = false;
    std::string FIndicatorShown; // the text last drawn on the indicator
    // While a knob moves or a reported change is shown, the readout waits for the one paint
    // that follows instead of going out alone; FIndicatorWaiting says it was drawn meanwhile.
    bool FIndicatorDeferred = false;
    bool FIndicatorWaiting = false;
    // Regions of the latest press, move with the button held, release, hover, and of the hint
    // for which the tooltip was last restarted.
    THitRegion PressedRegion = hrDrag, DragOverRegion = hrDrag, ReleaseRegion = hrDrag,
               HoverRegion = hrDrag, HintRegion = hrDrag;

    // The tray's picture now: its list and index.
    struct TTrayPicture {
        const gdi::TImageList* List = nullptr;
        int Index = -1;
        bool operator==(const TTrayPicture&) const = default;
    } FTrayPicture;

    // The part of the window shape that the program still owns once the shape is handed over.
    std::optional<gdi::TRegion> FShapeEllipse;
    // The place the user chose, and where a work area's change moved the window from it.
    bool FNudged = false;
    TPlace FChosenPlace, FNudgedPlace;
    // The screen's width and height when last seen, and when the chosen place was chosen.
    TPlace FScreenSize, FChosenScreen;
    // Start-up ended at "Sound card not found": nothing is saved at exit.
    bool FNoSoundCard = false;
};
