// The Qt application: message boxes, the loop, the screen, and SIGTERM or SIGINT turned into an
// orderly close of the main window through a self-pipe watched by the loop.
#include "platform/qt/QtApplication.h"

#include <cstdlib>

#include <QCryptographicHash>
#include <QDir>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/Warnings.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/QtActivation.h"
#include "platform/qt/QtGrabbedKeys.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtLayerFace.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtMessageWindow.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/QtNotifier.h"
#include "platform/qt/QtPlatformStart.h"
#include "platform/qt/QtPortalKeys.h"
#include "platform/qt/QtTimer.h"
#include "platform/qt/QtTrayIcon.h"

namespace qtui {
namespace {

int signalPipe[2] = {-1, -1};

void OnTerminationSignal(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case ui::MB_ICONERROR:
        return QMessageBox::Critical;
    case ui::MB_ICONWARNING:
        return QMessageBox::Warning;
    case ui::MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

bool OnWayland() {
    return QGuiApplication::platformName().startsWith("wayland");
}

namespace {

bool GtkThemePossible() {
    const char* theme = std::getenv("QT_QPA_PLATFORMTHEME");
    if (theme && std::strstr(theme, "gtk"))
        return true;
    const QDir themes(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platformthemes");
    return !themes.entryList({"*gtk*"}, QDir::Files).isEmpty();
}

} // namespace

std::unique_ptr<ui::IApplication> CreateApplication(int& argc, char** argv) {
    // The applet places itself and stays on top, which Wayland leaves to the compositor unless
    // it offers the layer shell: where XWayland serves X clients too, it runs as one if the
    // compositor does not, unless told which platform to use.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    if ((!platform || !*platform) && wayland && *wayland && x && *x)
        ::setenv("QT_QPA_PLATFORM", TLayerFace::Offered() ? "wayland;xcb" : "xcb", 1);
    // The face is small: putting its pixels costs less than the X server's shared-memory image,
    // whose every paint waits on a round trip to the server (measured: a change costs about 40 %
    // less, with 2 context switches instead of 7). Whoever sets it keeps their choice.
    ::setenv("QT_XCB_NO_MITSHM", "1", 0);
    // Qt's own event loop instead of GLib's, which costs more a turn (measured: a change about
    // 15 % less). A GTK platform theme shows GTK's dialogs, which run on GLib's loop: where one
    // is installed or asked for, GLib's stays. Whoever sets it keeps their choice.
    if (!GtkThemePossible())
        ::setenv("QT_NO_GLIB", "1", 0);
    // Pixel art stays crisp only at whole scale factors: 1.5 becomes 2, 1.25 stays 1.
    RoundScaleFactors();
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    TPlatformStartGuard guard(DisplayDescription(argc, argv));
    auto application = std::make_unique<TQtApplication>(argc, argv);
    InstallQtTranslations();
    return application;
}

TQtApplication::TQtApplication(int& argc, char** argv) : FApplication(argc, argv) {
    // The window hides into the tray, so a hidden window is no reason to end.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's painter fills a shaped window's whole face on a pool of threads; those are let go
    // soon after, not kept for half a minute, since the applet mostly rests.
    QThreadPool::globalInstance()->setExpiryTimeout(1000);
    WatchTerminationSignals();
    SetReportingApplication(this);
    // A panel that comes later changes the work area; so does a screen that comes or goes. Told
    // once the screens have settled, at the next turn.
    const auto changed = FWorkAreaChanged = [this] {
        QTimer::singleShot(0, &FApplication, [this] {
            if (OnWorkAreaChange)
                Guarded(OnWorkAreaChange);
        });
    };
    const auto follow = [changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::availableGeometryChanged, changed);
        QObject::connect(screen, &QScreen::geometryChanged, changed);
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    QObject::connect(&FApplication, &QGuiApplication::screenAdded, [follow, changed](QScreen* s) {
        follow(s);
        changed();
    });
    QObject::connect(&FApplication, &QGuiApplication::screenRemoved, changed);
    QObject::connect(&FApplication, &QGuiApplication::primaryScreenChanged, changed);
}

bool TQtApplication::PlacesWindows() const {
    return !OnWayland() || (FFace && FFace->OnLayer());
}

TQtApplication::~TQtApplication() {
    SetReportingApplication(nullptr);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
}

void TQtApplication::WatchTerminationSignals() {
    if (signalPipe[0] < 0 && ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    FSignalNotifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(FSignalNotifier.get(), &QSocketNotifier::activated, [this] {
        unsigned char byte;
        while (::read(signalPipe[0], &byte, 1) == 1) {
        }
        EndBySignal();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A closing terminal or an ending session sends SIGHUP: it ends the program as the others do.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A file-size limit makes a save fail, which the store says, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

void TQtApplication::EndBySignal() {
    // Every box and dialog closes first, wherever it waits; the main window closes once the
    // handlers that ran them have returned, so that the end saves as Exit does.
    EndModals();
    if (!FMainWindow) {
        Terminate();
        return;
    }
    if (!FEndTimer) {
        FEndTimer = std::make_unique<QTimer>();
        FEndTimer->setInterval(10);
        QObject::connect(FEndTimer.get(), &QTimer::timeout, [this] {
            if (ModalDepth() > 0)
                return;
            FEndTimer->stop();
            if (FMainWindow)
                FMainWindow->Close();
            else
                Terminate();
        });
    }
    FEndTimer->start();
}

void TQtApplication::SetTitle(const std::string& title) {
    FTitle = title;
    QApplication::setApplicationName(QString::fromStdString(title));
}

std::string TQtApplication::ExeName() const {
    return QCoreApplication::applicationFilePath().toStdString();
}

namespace {

// A box as wide as its title needs: a short text makes a box narrower than the window
// manager's title bar, whose buttons then leave the title cut ("Kest… ave").
void MakeRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int title = box.fontMetrics().horizontalAdvance(box.windowTitle());
    // The title bar's buttons and its icon, three or four of them, beside the title.
    constexpr int buttons = 4 * 32;
    grid->addItem(new QSpacerItem(title + buttons, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int TQtApplication::MessageBox(const std::string& text, const std::string& caption,
                               unsigned flags) {
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), ShownMessage(text),
                    QMessageBox::Ok);
    MakeRoomForTitle(box);
    ExecModal(box);
    return ui::IDOK;
}

void TQtApplication::HandleException(const std::exception& error) {
    // One box for one error: the same error again while its box shows (a device lost once
    // more) adds no box to the pile.
    const std::string text = error.what();
    const auto showing = [&] {
        return std::find_if(FErrorsShowing.begin(), FErrorsShowing.end(),
                            [&](const auto& shown) { return shown.first == text; });
    };
    if (showing() != FErrorsShowing.end())
        return;
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(FTitle), ShownMessage(text),
                    QMessageBox::Ok);
    MakeRoomForTitle(box);
    FErrorsShowing.emplace_back(text, &box);
    ExecModal(box);
    FErrorsShowing.erase(showing());
}

void TQtApplication::WithdrawError(const std::string& text) {
    for (const auto& [shown, box] : FErrorsShowing)
        if (shown == text)
            box->reject();
}

void TQtApplication::Terminate() {
    FTerminated = true;
    QCoreApplication::quit();
}

void TQtApplication::Run(ui::IMainWindow& mainWindow) {
    if (FTerminated)
        return;
    FMainWindow = &mainWindow;
    mainWindow.Show();
    if (!FTerminated)
        QApplication::exec();
    FMainWindow = nullptr;
}

void TQtApplication::Restore() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

void TQtApplication::BringToFront() {
    if (QWidget* window = QApplication::activeWindow())
        window->raise();
    // A Wayland compositor raises a window only with a token from the user's own action.
    if (FFace && !FFace->OnLayer())
        ActivateWithToken(FFace->Widget());
}

std::string InstanceName(const std::string& key) {
    return QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256)
        .toHex()
        .left(16)
        .toStdString();
}

bool TQtApplication::ClaimSingleInstance(const std::string& key) {
    // A socket per settings file in a folder of the user's own; a running instance answers on
    // it: a connection of the same user asks it to show itself, or sends a command.
    switch (FInstance.Claim(InstanceName(key), StandardError())) {
    case ui::TInstanceSocket::TClaim::Shown:
        return false;
    case ui::TInstanceSocket::TClaim::Unguarded:
        return true;
    case ui::TInstanceSocket::TClaim::Claimed:
        break;
    }
    FInstanceWatch = WatchReadable(FInstance.Fd(), [this] {
        FInstance.TakeRequests(*this, [this](const std::string& request) {
            std::string answer = "error the applet takes no commands";
            if (request == "show") {
                answer = "ok";
                if (OnAnotherInstance)
                    Guarded(OnAnotherInstance);
            } else if (OnCommand) {
                Guarded([&] { answer = OnCommand(request); });
            }
            return answer;
        });
    });
    return true;
}

unsigned TQtApplication::DoubleClickTime() const {
    return static_cast<unsigned>(QApplication::doubleClickInterval());
}

int TQtApplication::ScreenWidth() const {
    if (const auto area = LayerWorkArea())
        return area->Width();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int TQtApplication::ScreenHeight() const {
    if (const auto area = LayerWorkArea())
        return area->Height();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

std::optional<gdi::TRect> TQtApplication::LayerWorkArea() const {
    return FFace && FFace->OnLayer() ? FFace->LayerWorkArea() : std::nullopt;
}

bool TQtApplication::GetWorkArea(gdi::TRect& area) const {
    // On the layer the face's place is relative to the usable area, which is the whole screen
    // the face knows.
    if (const auto layer = LayerWorkArea()) {
        area = *layer;
        return true;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect r = screen->availableGeometry();
    area = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return true;
}

std::unique_ptr<ui::IMainWindow> TQtApplication::CreateMainWindow() {
    auto face = std::make_unique<TQtMainWindow>(*this);
    FFace = face.get();
    face->OnLayerWorkAreaChange = FWorkAreaChanged;
    return face;
}

void TQtApplication::TakeUpHint(TQtMainWindow& window) {
    if (FHintPending)
        return;
    FHintPending = true;
    // The widget lives as long as its window; a window gone by then has no hint to give.
    QPointer<QWidget> widget = &window.Widget();
    QTimer::singleShot(0, &FApplication, [this, widget, &window] {
        FHintPending = false;
        if (!widget)
            return;
        const std::string hint = window.PointerInside() ? window.Hint() : std::string();
        if (hint == FHint)
            return;
        FHint = hint;
        if (OnHint)
            Guarded(OnHint);
    });
}

std::unique_ptr<ui::ITimer> TQtApplication::CreateTimer() {
    return std::make_unique<TQtTimer>();
}

std::unique_ptr<ui::ITrayIcon> TQtApplication::CreateTrayIcon() {
    return std::make_unique<TQtTrayIcon>();
}

std::unique_ptr<ui::IVolumeKeys> TQtApplication::CreateVolumeKeys() {
    if (OnWayland())
        return std::make_unique<TQtPortalKeys>();
    // Neither X nor Wayland (offscreen, say): no keys to take.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<TQtGrabbedKeys>(x11->connection());
}

std::unique_ptr<ui::INotifier> TQtApplication::CreateNotifier() {
    return std::make_unique<TQtNotifier>();
}

namespace {

class TQtFdWatch : public ui::IFdWatch {
public:
    TQtFdWatch(int fd, QSocketNotifier::Type type, std::function<void()> onReady)
        : FNotifier(fd, type), FOnReady(std::move(onReady)) {
        QObject::connect(&FNotifier, &QSocketNotifier::activated, [this] { Guarded(FOnReady); });
    }
    void Stop() override { FNotifier.setEnabled(false); }
    void Resume() override { FNotifier.setEnabled(true); }

private:
    QSocketNotifier FNotifier;
    std::function<void()> FOnReady;
};

} // namespace

std::unique_ptr<ui::IFdWatch> TQtApplication::WatchReadable(int fd,
                                                            std::function<void()> onReadable) {
    return std::make_unique<TQtFdWatch>(fd, QSocketNotifier::Read, std::move(onReadable));
}

std::unique_ptr<ui::IFdWatch> TQtApplication::WatchWritable(int fd,
                                                            std::function<void()> onWritable) {
    return std::make_unique<TQtFdWatch>(fd, QSocketNotifier::Write, std::move(onWritable));
}

std::unique_ptr<ui::IMessageWindow> TQtApplication::AllocateHWnd(ui::TWndMethod method) {
    return std::make_unique<TQtMessageWindow>(FPosted, std::move(method));
}

} // namespace qtui
