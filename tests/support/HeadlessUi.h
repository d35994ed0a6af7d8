// The desktop without a display: a virtual clock drives the timers, a queue holds posted
// messages, the window's screen is a bitmap, and message boxes and error boxes are logged.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Application.h"

namespace headless {

class THeadlessApplication;

class THeadlessMainWindow : public ui::IMainWindow {
public:
    explicit THeadlessMainWindow(THeadlessApplication& application) : FApplication(application) {}
    ~THeadlessMainWindow() override;

    void SetCaption(const std::string& caption) override { Caption = caption; }
    int Left() const override { return FLeft; }
    int Top() const override { return FTop; }
    int Width() const override { return FScreen.Width(); }
    int Height() const override { return FScreen.Height(); }
    void SetBounds(int left, int top, int width, int height) override;
    void Show() override { FVisible = true; }
    void Hide() override { FVisible = false; }
    void Minimize() override { ++Minimizes; }
    bool Visible() const override { return FVisible; }
    void BringToFront() override { ++BroughtToFront; }
    void SetStayOnTop(bool stayOnTop) override;
    bool StayOnTop() const override { return FStayOnTop; }
    void SetShape(gdi::TRegion shape) override;
    const gdi::TRegion& Shape() const override { return FShape; }
    void SetPopupMenu(ui::TPopupMenu* menu) override { PopupMenu = menu; }
    void Repaint() override;
    void Repaint(std::initializer_list<gdi::TRect> rects) override;
    void CopyToScreen(const gdi::TRect& rect, const gdi::TBitmap24& source) override;
    void Close() override;
    void SetHint(const std::string& hint) override { FHint = hint; }
    std::string Hint() const override { return FHint; }
    void RestartTooltip() override { ++TooltipRestarts; }
    void StartSystemMove() override { ++SystemMoves; }
    void SetTaskListEntry(bool listed) override { TaskListEntry = listed; }
    void SetAccessibleParts(std::vector<ui::TAccessiblePart> parts) override {
        AccessibleParts = std::move(parts);
    }
    bool IsLeftButtonDown() const override { return LeftButton; }

    // The pointer, as a person moves it: each event goes to its handler, and an error that
    // escapes goes to the error box. Press and Release hold and let go of the button.
    void Press(int x, int y, ui::TShiftState shift = 0,
               ui::TMouseButton button = ui::TMouseButton::mbLeft);
    void Move(int x, int y, ui::TShiftState shift = 0);
    void Release(int x, int y, ui::TShiftState shift = 0,
                 ui::TMouseButton button = ui::TMouseButton::mbLeft);
    void Leave();
    bool PointerInside() const { return FPointerInside; }

    // What the window shows, pixel for pixel.
    const gdi::TBitmap24& Screen() const { return FScreen; }
    bool Closed() const { return FClosed; }

    std::string Caption;
    ui::TPopupMenu* PopupMenu = nullptr;
    int BroughtToFront = 0;
    int Recreations = 0;     // native windows made again by a style switch
    int Repaints = 0;        // paints of the whole window
    int PartialRepaints = 0; // paints of some rectangles
    int ScreenCopies = 0;    // CopyToScreen
    int TooltipRestarts = 0;
    int SystemMoves = 0;
    bool TaskListEntry = true;
    std::vector<ui::TAccessiblePart> AccessibleParts;
    int Minimizes = 0;       // iconified through the window manager
    bool LeftButton = false; // the live state of the primary button

private:
    THeadlessApplication& FApplication;
    int FLeft = 0;
    int FTop = 0;
    bool FVisible = false;
    bool FStayOnTop = false;
    bool FClosed = false;
    bool FPointerInside = false;
    std::string FHint;
    gdi::TRegion FShape;
    gdi::TBitmap24 FScreen;
};

class THeadlessTimer : public ui::ITimer {
public:
    explicit THeadlessTimer(THeadlessApplication& application);
    ~THeadlessTimer() override;
    void SetInterval(unsigned milliseconds) override;
    unsigned Interval() const override { return FInterval; }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return FEnabled; }

    std::uint64_t Due() const { return FDue; }
    void Fire();

private:
    void Schedule();

    THeadlessApplication& FApplication;
    unsigned FInterval = 1000;
    bool FEnabled = false;
    std::uint64_t FDue = 0;
};

class THeadlessTrayIcon : public ui::ITrayIcon {
public:
    explicit THeadlessTrayIcon(THeadlessApplication& application) : FApplication(application) {}
    ~THeadlessTrayIcon() override;
    void SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) override {
        Image = image;
        Mask = mask;
        ++IconChanges;
    }
    void SetHint(const std::string& hint) override { Hint = hint; }
    void SetState(const std::string& state) override {
        State = state;
        ++StateChanges;
    }
    void SetPopupMenu(ui::TPopupMenu* menu) override { PopupMenu = menu; }
    void Show() override { Shown = true; }
    bool Available() const override { return HostPresent; }

    // As the tray delivers them: a double click is a click for its first press and a double
    // click for its second.
    void Click();
    void DoubleClick();

    gdi::TBitmap24 Image;
    gdi::TBitmap24 Mask;
    int IconChanges = 0;
    std::string Hint;
    std::string State;
    int StateChanges = 0;
    ui::TPopupMenu* PopupMenu = nullptr;
    bool Shown = false;
    bool HostPresent = true; // a notification area exists

private:
    THeadlessApplication& FApplication;
};

// The volume keys while they are taken: Press plays a key as the desktop delivers it.
class THeadlessVolumeKeys : public ui::IVolumeKeys {
public:
    explicit THeadlessVolumeKeys(THeadlessApplication& application) : FApplication(application) {}
    ~THeadlessVolumeKeys() override;
    void Press(ui::TVolumeKey key);

private:
    THeadlessApplication& FApplication;
};

struct TNotification {
    std::string Summary;
    std::string Body;
    int Level;
};

class THeadlessNotifier : public ui::INotifier {
public:
    explicit THeadlessNotifier(THeadlessApplication& application) : FApplication(application) {}
    void Notify(const std::string& summary, const std::string& body, int level) override;

private:
    THeadlessApplication& FApplication;
};

struct TMessageBoxCall {
    std::string Text;
    std::string Caption;
    unsigned Flags;
};

class THeadlessApplication : public ui::IApplication {
public:
    THeadlessApplication();
    ~THeadlessApplication() override;

    void SetTitle(const std::string& title) override { FTitle = title; }
    std::string Title() const override { return FTitle; }
    void SetHelpFile(const std::string& path) override { FHelpFile = path; }
    std::string HelpFile() const override { return FHelpFile; }
    std::string ExeName() const override { return ExePath; }
    std::string ExePath = "/opt/kestrelwave/kestrelwave";
    void SetShowHint(bool show) override { FShowHint = show; }
    bool ShowHint() const override { return FShowHint; }
    std::string Hint() const override { return FHint; }
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    void HandleException(const std::exception& error) override;
    void WithdrawError(const std::string& text) override;
    void Terminate() override { FTerminated = true; }
    bool Terminated() const override { return FTerminated; }
    // Shows the main window unless the application was told to end, delivers what is queued and
    // returns: the test then plays the event loop with ProcessMessages and Advance.
    void Run(ui::IMainWindow& mainWindow) override;
    void Restore() override { ++Restores; }
    void BringToFront() override { ++BroughtToFront; }
    unsigned DoubleClickTime() const override { return DesktopDoubleClickTime; }
    bool ClaimSingleInstance(const std::string& key) override {
        InstanceKey = key;
        return true;
    }
    int ScreenWidth() const override { return ScreenSize.Right; }
    int ScreenHeight() const override { return ScreenSize.Bottom; }
    bool GetWorkArea(gdi::TRect& area) const override;
    bool PlacesWindows() const override { return WindowsPlaced; }
    int ShellOpen(const std::string& file) override;
    void HelpContents() override { HelpRequests.push_back("contents"); }
    void HelpContext(int topic) override { HelpRequests.push_back(std::to_string(topic)); }
    void ShowAboutBox(const ui::TAboutBox& box) override;
    bool ChooseColor(gdi::TColor& color) override;
    bool OpenFileDialog(ui::TFileDialog& dialog) override;
    bool SaveFileDialog(ui::TFileDialog& dialog) override;

    std::unique_ptr<ui::IMainWindow> CreateMainWindow() override;
    std::unique_ptr<ui::ITimer> CreateTimer() override;
    std::unique_ptr<ui::ITrayIcon> CreateTrayIcon() override;
    std::unique_ptr<ui::IVolumeKeys> CreateVolumeKeys() override;
    std::unique_ptr<ui::INotifier> CreateNotifier() override;
    std::unique_ptr<ui::IMessageWindow> AllocateHWnd(ui::TWndMethod method) override;
    std::unique_ptr<ui::IFdWatch> WatchReadable(int fd, std::function<void()> onReadable) override;
    std::unique_ptr<ui::IFdWatch> WatchWritable(int fd, std::function<void()> onWritable) override;

    // Waits up to `milliseconds` for a watched descriptor to become readable (not at all while
    // messages are queued), runs the watches of those that are, then delivers the queue;
    // answers whether any was readable.
    bool WaitForEvents(int milliseconds);
    // Runs the event loop, 50 ms a turn at most, until the condition holds or `milliseconds` have
    // gone by; answers the condition.
    bool RunUntil(const std::function<bool()>& condition, int milliseconds = 3000);
    std::size_t Watches() const { return FWatches.size(); }
    // Delivers posted messages, also those posted while delivering, until the queue is empty;
    // then, the queue being empty, takes up the hint under the pointer.
    void ProcessMessages();
    // Runs a handler as the event loop does: an error that escapes goes to the error box.
    void Guarded(const std::function<void()>& handler);
    // Lets virtual time pass: due timers fire in order, with the queue emptied after each.
    void Advance(unsigned milliseconds);
    std::uint64_t Now() const { return FNow; }
    std::size_t QueuedMessages() const { return FQueue.size(); }

    // The live main window and tray icon; null once destroyed.
    THeadlessMainWindow* MainWindow() const { return FMainWindow; }
    THeadlessTrayIcon* TrayIcon() const { return FTrayIcon; }
    // The volume keys while the applet holds them; null otherwise.
    THeadlessVolumeKeys* VolumeKeys() const { return FVolumeKeys; }
    bool MainWindowClosed() const { return FMainWindowClosed; }
    int TrayIconsRemoved() const { return FTrayIconsRemoved; }

    gdi::TRect ScreenSize{0, 0, 1920, 1080};
    unsigned DesktopDoubleClickTime = 400;
    std::string InstanceKey;
    gdi::TRect WorkArea{0, 0, 1920, 1040};
    bool HasWorkArea = true;
    bool WindowsPlaced = true; // false: a compositor places them, as on Wayland
    std::vector<TMessageBoxCall> MessageBoxes;
    std::vector<std::string> ErrorBoxes;
    std::vector<std::string> WithdrawnErrors; // boxes closed since their error was over
    std::vector<std::string> ShellOpens;
    int ShellResult = 42; // what the next shell opens answer
    std::vector<std::string> HelpRequests;
    // Plays the person at the about box while it is open; by default it is closed at once.
    std::function<void(const ui::TAboutBox&)> AboutBoxScript;
    int AboutBoxes = 0;
    // The person's answers at the colour and file dialogs: nothing means Cancel. The dialogs
    // shown are recorded as they were when they opened.
    std::optional<gdi::TColor> ColorAnswer;
    std::optional<std::string> FileAnswer;
    std::vector<ui::TFileDialog> FileDialogs;
    int Restores = 0;
    int BroughtToFront = 0;
    std::vector<TNotification> Notifications; // every notification shown, in order

private:
    friend class THeadlessTimer;
    friend class THeadlessMessageWindow;
    friend class THeadlessMainWindow;
    friend class THeadlessTrayIcon;
    friend class THeadlessVolumeKeys;
    struct TQueued {
        int Window;
        ui::TMessage Message;
    };

    std::string FTitle;
    std::string FHelpFile;
    std::string FHint;
    bool FShowHint = true;
    bool FTerminated = false;
    bool FMainWindowClosed = false;
    int FTrayIconsRemoved = 0;
    std::uint64_t FNow = 0;
    std::vector<THeadlessTimer*> FTimers;
    std::map<int, class THeadlessMessageWindow*> FWindows;
    int FNextWindow = 1;
    std::deque<TQueued> FQueue;
    struct TWatch {
        int Fd;
        short Events; // POLLIN or POLLOUT
        std::function<void()> OnReady;
    };
    std::map<int, TWatch> FWatches; // by watch number
    int FNextWatch = 1;
    friend class THeadlessFdWatch;
    THeadlessMainWindow* FMainWindow = nullptr;
    THeadlessTrayIcon* FTrayIcon = nullptr;
    THeadlessVolumeKeys* FVolumeKeys = nullptr;
};

class THeadlessMessageWindow : public ui::IMessageWindow {
public:
    THeadlessMessageWindow(THeadlessApplication& application, ui::TWndMethod method);
    ~THeadlessMessageWindow() override;
    void Post(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
    ui::LRESULT Send(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    friend class THeadlessApplication;
    THeadlessApplication& FApplication;
    ui::TWndMethod FMethod;
    int FId;
};

} // namespace headless
