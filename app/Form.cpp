// The main window as its form declares it: components, menu, timers, then FormCreate; and its
// end, FormDestroy before the components go.
#include "app/Autostart.h"
#include "app/unMain.h"
#include "platform/Translate.h"

namespace {

// Builds the main window's parts in a fixed order, window, menu, mixer, tray icon and timers, and
// ties their events to the form's handlers by callbacks that hold the form's address. FormCreate
// runs once all of them exist; FormDestroy runs before any of them goes, and the callbacks are
// cleared after it. Both pass through this guard, which hands a standard exception to the
// application, so that a failing start still leaves a constructed form and a failing end does not
// throw out of the destructor.
void Guarded(ui::IApplication& application, void (TfmMain::*handler)(), TfmMain& form) {
    try {
        (form.*handler)();
    } catch (const std::exception& error) {
        application.HandleException(error);
    }
}

} // namespace

TfmMain::TfmMain(ui::IApplication& application, reg::IRegistryStore& registry)
    : Application(application), Registry(registry) {
    FWindow = Application.CreateMainWindow();
    FWindow->SetCaption("Kestrelwave");
    FWindow->SetStayOnTop(true);
    FWindow->OnPaint = [this](ui::ICanvas& canvas) {
        FormPaint(canvas);
    };
    FWindow->OnCloseQuery = [this](bool& canClose) {
        FormCloseQuery(canClose);
    };
    FWindow->OnMouseDown = [this](ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
        FormMouseDown(button, shift, x, y);
    };
    FWindow->OnMouseMove = [this](ui::TShiftState shift, int x, int y) {
        FormMouseMove(shift, x, y);
    };
    FWindow->OnMouseUp = [this](ui::TMouseButton button, ui::TShiftState shift, int x, int y) {
        FormMouseUp(button, shift, x, y);
    };
    FWindow->OnMouseLeave = [this] {
        WindowPointerLeave();
    };
    FWindow->OnKeyDown = [this](int key, ui::TShiftState shift) {
        FormKeyDown(key, shift);
    };
    FWindow->OnWheel = [this](int notches) {
        // FReverseWheel is read at each turn, so a change of the setting holds from the next
        // notch: with it set, 2 notches become -2.
        WheelVolume(FReverseWheel ? -notches : notches);
    };

    miMinimize = {"miMinimize", Tr("Menu", "Minimize"), true, [this] {
                      miMinimizeClick();
                  }};
    N2 = {"N2", "-", true, {}};
    miMute = {"miMute", Tr("Menu", "Mute"), true, [this] {
                  miMuteClick();
              }};
    miMute.Checkable = true; // checked while muted
    miMixer = {"miMixer", Tr("Menu", "Mixer"), true, [this] {
                   miMixerClick();
               }};
    miOptions = {"miOptions", Tr("Menu", "Options..."), true, [this] {
                     miOptionsClick();
                 }};
    miSoundCard = {"miSoundCard", Tr("Menu", "Sound card"), true, {}};
    miApplications = {"miApplications", Tr("Menu", "Applications"), true, {}};
    miDefaultOutput = {"miDefaultOutput", Tr("Menu", "Default output"), true, {}};
    miMicMute = {"miMicMute", Tr("Menu", "Mute microphone"), true, [this] {
                     ToggleMicMute();
                 }};
    miMicMute.Checkable = true;
    miAutostart = {"miAutostart", Tr("Menu", "Start with the desktop"), true, [this] {
                       miAutostartClick();
                   }};
    miAutostart.Checkable = true;
    N3 = {"N3", "-", true, {}};
    miAbout = {"miAbout", Tr("Menu", "About..."), true, [this] {
                   miAboutClick();
               }};
    N1 = {"N1", "-", true, {}};
    miExit = {"miExit", Tr("Menu", "Exit"), true, [this] {
                  miExitClick();
              }};
    // The menu holds the addresses of the form's own item members, so an item changed through its
    // member is changed in the menu too. miApplications, miDefaultOutput and miMicMute are
    // prepared above but are not in this starting list.
    MainMenu.Items = {&miMinimize,  &N2, &miMute,  &miMixer, &miOptions, &miSoundCard,
                      &miAutostart, &N3, &miAbout, &N1,      &miExit};
    // The autostart entry and the devices may come and go from outside: the menu shows the
    // present state.
    MainMenu.OnPopup = [this] {
        FillTargetMenus();
        miMute.Checked = FMuted;
        miAutostart.Checked = AutostartEnabled();
    };
    FWindow->SetPopupMenu(&MainMenu);

    Mixer = std::make_unique<TMidiMixer>(Application);
    // The properties and both event handlers are set between BeginLoading and Loaded, so the
    // handlers are in place by the time loading ends.
    Mixer->BeginLoading();
    Mixer->SetActive(false);
    Mixer->SetMidiDeviceID(-2);
    Mixer->OnControlChange = [this](TMidiMixer& sender, TMixerControlType control) {
        MixerControlChange(sender, control);
    };
    Mixer->OnLineChange = [this](TMidiMixer&) {
        MixerLineChange();
    };
    Mixer->Loaded();

    TrayIcon = Application.CreateTrayIcon();
    TrayIcon->SetHint("Kestrelwave");
    // The tray icon shares the window's menu object, so the refresh in OnPopup serves both.
    TrayIcon->SetPopupMenu(&MainMenu);
    TrayIcon->OnClick = [this] {
        TrayIconClick();
    };
    TrayIcon->OnDblClick = [this] {
        TrayIconDblClick();
    };
    TrayIcon->OnMiddleClick = [this] {
        TrayIconMiddleClick();
        NotifyLevel();
    };
    // Unlike the wheel over the window, this one also calls NotifyLevel, since the face may be
    // hidden. The call comes second so that it follows the change of volume.
    TrayIcon->OnWheel = [this](int notches) {
        WheelVolume(FReverseWheel ? -notches : notches);
        NotifyLevel();
    };
    TrayIcon->OnAvailableChange = [this] {
        TrayAvailabilityChange();
    };
    // Without a tray there is no icon to bring the window back, so it gets an entry in the task
    // list. Later changes arrive through OnAvailableChange.
    FWindow->SetTaskListEntry(!TrayIcon->Available());
    Application.OnWorkAreaChange = [this] {
        WorkAreaChange();
    };
    Notifier = Application.CreateNotifier();

    // The three timers are made disabled and stay so through this setup; whatever needs one has to
    // enable it. This one gets no interval here, unlike the other two.
    tmDoubleClick = Application.CreateTimer();
    tmDoubleClick->SetEnabled(false);
    tmDoubleClick->OnTimer = [this] {
        tmDoubleClickTimer();
    };
    tmStartUp = Application.CreateTimer();
    tmStartUp->SetEnabled(false);
    tmStartUp->SetInterval(55);
    tmStartUp->OnTimer = [this] {
        tmStartUpTimer();
    };
    tmTrayWait = Application.CreateTimer();
    tmTrayWait->SetEnabled(false);
    tmTrayWait->SetInterval(5000);
    tmTrayWait->OnTimer = [this] {
        tmTrayWaitTimer();
    };

    // Comes last, because FormCreate may use any of the components made above.
    Guarded(Application, &TfmMain::FormCreate, *this);
}

TfmMain::~TfmMain() {
    // Members are destroyed only after this body, so FormDestroy still finds the window, mixer and
    // tray icon alive.
    Guarded(Application, &TfmMain::FormDestroy, *this);
    // A window that was never closed still has its mixer open; destroying it closes the device.
    FWindow->OnPaint = nullptr;
    FWindow->OnCloseQuery = nullptr;
    FWindow->OnMouseDown = nullptr;
    FWindow->OnMouseMove = nullptr;
    FWindow->OnMouseUp = nullptr;
    FWindow->OnMouseLeave = nullptr;
    FWindow->OnKeyDown = nullptr;
    FWindow->OnWheel = nullptr;
    // The application is held by reference and can outlive the form; a callback left in it would
    // call into a destroyed object.
    Application.OnHint = nullptr;
    Application.OnMinimize = nullptr;
    Application.OnWorkAreaChange = nullptr;
    // The driver is not owned by the form either, so its callback is cleared for the same reason.
    // There may be no driver installed, hence the test.
    if (winmm::IMixerDriver* driver = winmm::InstalledMixerDriver())
        driver->OnTargetsChange = nullptr;
}
