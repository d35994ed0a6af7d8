// The application object: title, help file, tooltips, message boxes, the error box, the message
// loop, the screen, and the factory of windows, timers and tray icons.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Rect.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/MessageWindow.h"
#include "platform/ui/Notifier.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/VolumeKeys.h"

namespace ui {

constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_ICONERROR = 0x00000010;
constexpr unsigned MB_ICONWARNING = 0x00000030;
constexpr unsigned MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// The about box as the applet describes it; the platform lays it out and shows it modally.
struct TAboutBox {
    std::string Product;
    std::string Version;
    std::string WebPage;
    std::string MailAddress;
    std::function<void()> OnWebPage;
    std::function<void()> OnMail;
    std::function<void()> OnHelp;
};

// A watch on a file descriptor; the event loop calls back while it is readable (or writable, for
// a watch on writing). Destroying the watch ends it.
class IFdWatch {
public:
    virtual ~IFdWatch() = default;
    // Ends the watch now, though it is destroyed later: a new watch on the same descriptor
    // (closed and opened again meanwhile) is then the only one.
    virtual void Stop() = 0;
    // Starts a stopped watch again, on the same descriptor.
    virtual void Resume() = 0;
};

// A file dialog's settings; the filter is written "Description|*.ext|Other|*.*".
struct TFileDialog {
    std::string Title;
    std::string Filter;
    std::string DefaultExt;
    std::string InitialDir;
    std::string FileName;                 // the file chosen
    std::vector<std::string> Places = {}; // folders offered beside the files, such as a sidebar's
};

class IApplication {
public:
    virtual ~IApplication() = default;

    virtual void SetTitle(const std::string& title) = 0;
    virtual std::string Title() const = 0;
    virtual void SetHelpFile(const std::string& path) = 0;
    virtual std::string HelpFile() const = 0;
    // The program's own file path.
    virtual std::string ExeName() const = 0;
    // The application-wide tooltip switch.
    virtual void SetShowHint(bool show) = 0;
    virtual bool ShowHint() const = 0;
    // The hint of whatever lies under the pointer, taken up when the event queue runs empty;
    // OnHint follows every change.
    virtual std::string Hint() const = 0;

    // A modal message box; returns the button chosen (IDOK).
    virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
    // The standard error box for an exception that no handler caught.
    virtual void HandleException(const std::exception& error) = 0;
    // Closes the box of an error that is over (a device that is back), if it still shows.
    virtual void WithdrawError(const std::string& text) = 0;

    // Opens a file, program, document or address the way the desktop's shell does, without a
    // shell command line: the whole text is one file name. Answers a Windows-style result: above
    // 32 for success, otherwise 2 (file not found), 3 (path not found), 5 (access denied),
    // 31 (no application associated), ...
    virtual int ShellOpen(const std::string& file) = 0;
    // The contents of the application's help file, or one of its numbered topics; a missing help
    // file is reported by the platform.
    virtual void HelpContents() = 0;
    virtual void HelpContext(int topic) = 0;
    virtual void ShowAboutBox(const TAboutBox& box) = 0;
    // The colour dialog, its custom colours shown; true when a colour was chosen into `color`.
    virtual bool ChooseColor(gdi::TColor& color) = 0;
    // The open and save dialogs; true when a file was chosen into `dialog.FileName`.
    virtual bool OpenFileDialog(TFileDialog& dialog) = 0;
    virtual bool SaveFileDialog(TFileDialog& dialog) = 0;

    // Asks the message loop to end; a loop that has not started will not start.
    virtual void Terminate() = 0;
    virtual bool Terminated() const = 0;
    // Shows the main window and runs the message loop until the window closes or Terminate.
    virtual void Run(IMainWindow& mainWindow) = 0;
    // Restores the application from a minimised state and brings it to the front.
    virtual void Restore() = 0;
    virtual void BringToFront() = 0;

    // Whether this is the one running instance for the key (the settings file): true, and later
    // starts for the same key call OnAnotherInstance; false when another instance runs, which
    // has then been asked to show itself.
    virtual bool ClaimSingleInstance(const std::string& key) = 0;
    std::function<void()> OnAnotherInstance;
    // A command from another start for the same key (see TInstanceSocket): the answer's line.
    std::function<std::string(const std::string& command)> OnCommand;

    // The desktop's own double-click interval in milliseconds.
    virtual unsigned DoubleClickTime() const = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // The desktop less the panels; false when the platform cannot tell.
    virtual bool GetWorkArea(gdi::TRect& area) const = 0;
    // Whether windows are placed by the program and their places known to it; on Wayland the
    // compositor places them and tells no one.
    virtual bool PlacesWindows() const = 0;

    virtual std::unique_ptr<IMainWindow> CreateMainWindow() = 0;
    virtual std::unique_ptr<ITimer> CreateTimer() = 0;
    virtual std::unique_ptr<ITrayIcon> CreateTrayIcon() = 0;
    // Takes the volume keys of the desktop where it lets a program have them; a key that another
    // program holds is left to it.
    virtual std::unique_ptr<IVolumeKeys> CreateVolumeKeys() = 0;
    virtual std::unique_ptr<INotifier> CreateNotifier() = 0;
    virtual std::unique_ptr<IMessageWindow> AllocateHWnd(TWndMethod method) = 0;
    virtual std::unique_ptr<IFdWatch> WatchReadable(int fd, std::function<void()> onReadable) = 0;
    virtual std::unique_ptr<IFdWatch> WatchWritable(int fd, std::function<void()> onWritable) = 0;

    std::function<void()> OnHint;
    // The work area or the screens changed: a panel came or went, a screen was added or removed.
    std::function<void()> OnWorkAreaChange;
    // The application as a whole was minimised by the window system.
    std::function<void()> OnMinimize;
};

} // namespace ui
