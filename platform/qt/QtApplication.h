// The application object on Qt Widgets.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/QtPostedMessages.h"
#include "platform/ui/Application.h"
#include "platform/ui/InstanceSocket.h"

namespace qtui {

// Whether Qt runs as a Wayland client.
bool OnWayland();

class TQtApplication : public ui::IApplication {
public:
    TQtApplication(int& argc, char** argv);
    ~TQtApplication() override;

    void SetTitle(const std::string& title) override;
    std::string Title() const override { return FTitle; }
    void SetHelpFile(const std::string& path) override { FHelpFile = path; }
    std::string HelpFile() const override { return FHelpFile; }
    std::string ExeName() const override;
    void SetShowHint(bool show) override { FShowHint = show; }
    bool ShowHint() const override { return FShowHint; }
    std::string Hint() const override { return FHint; }
    // The face is gone: its layer's work area with it.
    void FaceDestroyed(const class TQtMainWindow& face) {
        if (FFace == &face)
            FFace = nullptr;
    }
    // The usable area where the face stands on the layer.
    std::optional<gdi::TRect> LayerWorkArea() const;
    // Takes up the window's hint as the application's once the event queue has run empty.
    void TakeUpHint(class TQtMainWindow& window);
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
    void HandleException(const std::exception& error) override;
    void WithdrawError(const std::string& text) override;
    int ShellOpen(const std::string& file) override;
    void HelpContents() override;
    void HelpContext(int topic) override;
    void ShowAboutBox(const ui::TAboutBox& box) override;
    bool ChooseColor(gdi::TColor& color) override;
    bool OpenFileDialog(ui::TFileDialog& dialog) override;
    bool SaveFileDialog(ui::TFileDialog& dialog) override;
    void Terminate() override;
    bool Terminated() const override { return FTerminated; }
    void Run(ui::IMainWindow& mainWindow) override;
    void Restore() override;
    void BringToFront() override;
    bool ClaimSingleInstance(const std::string& key) override;
    unsigned DoubleClickTime() const override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    bool GetWorkArea(gdi::TRect& area) const override;
    bool PlacesWindows() const override;

    std::unique_ptr<ui::IMainWindow> CreateMainWindow() override;
    std::unique_ptr<ui::ITimer> CreateTimer() override;
    std::unique_ptr<ui::ITrayIcon> CreateTrayIcon() override;
    std::unique_ptr<ui::IVolumeKeys> CreateVolumeKeys() override;
    std::unique_ptr<ui::INotifier> CreateNotifier() override;
    std::unique_ptr<ui::IMessageWindow> AllocateHWnd(ui::TWndMethod method) override;
    std::unique_ptr<ui::IFdWatch> WatchReadable(int fd, std::function<void()> onReadable) override;
    std::unique_ptr<ui::IFdWatch> WatchWritable(int fd, std::function<void()> onWritable) override;

private:
    void WatchTerminationSignals();
    // SIGTERM or SIGINT: an orderly end, whatever box or dialog is open.
    void EndBySignal();
    void OpenHelp(const std::string& anchor);

    QApplication FApplication;
    TPostedMessages FPosted; // the message windows' queue, which they must not outlive
    std::string FTitle;
    std::string FHelpFile;
    std::string FHint;
    bool FHintPending = false;
    bool FShowHint = true;
    bool FTerminated = false;
    ui::IMainWindow* FMainWindow = nullptr; // the window whose closing ends the loop
    class TQtMainWindow* FFace = nullptr;   // the face made, which may stand on the layer
    std::function<void()> FWorkAreaChanged;
    std::unique_ptr<QSocketNotifier> FSignalNotifier;
    std::unique_ptr<QTimer> FEndTimer;
    ui::TInstanceSocket FInstance;
    std::unique_ptr<ui::IFdWatch> FInstanceWatch;
    // The error boxes open now, by their texts.
    std::vector<std::pair<std::string, QMessageBox*>> FErrorsShowing;
};

} // namespace qtui
