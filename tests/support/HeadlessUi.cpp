// The headless desktop: virtual time, a message queue and a recorded screen.
#include "tests/support/HeadlessUi.h"

#include <algorithm>
#include <limits>
#include <poll.h>
#include <vector>

namespace headless {

namespace {

// Plays the desktop for a test: painting lands in a bitmap, posted messages wait until
// ProcessMessages delivers them, and Advance moves the clock and fires the timers that fall due.
// The application keeps raw pointers or ids of the windows, timers, icons and watches it makes,
// and their destructors take these back, so it must outlive them. Input, timer and watch handlers
// run through Guarded, which turns an exception into a recorded error box; paint, close and
// message window handlers are called directly. WaitForEvents alone uses real time, polling the
// watched descriptors.
class THeadlessCanvas : public ui::ICanvas {
public:
    THeadlessCanvas(gdi::TBitmap24& screen, gdi::TRect clip) : FScreen(screen), FClip(clip) {}
    gdi::TRect ClipRect() const override { return FClip; }
    // Source and screen share one coordinate system, so the clipped rectangle serves for both. A
    // handler that copies its whole buffer thus changes only the part being repainted.
    void CopyRect(const gdi::TRect& rect, const gdi::TBitmap24& source) override {
        const gdi::TRect r = gdi::Intersect(rect, FClip);
        gdi::CopyRect(FScreen, r.Left, r.Top, source, r);
    }

private:
    gdi::TBitmap24& FScreen;
    gdi::TRect FClip;
};

} // namespace

class THeadlessFdWatch : public ui::IFdWatch {
public:
    THeadlessFdWatch(THeadlessApplication& application, int id)
        : FApplication(application), FId(id) {}
    ~THeadlessFdWatch() override { Stop(); }
    // Takes the watch out of the application's map but keeps it for Resume. A second Stop finds
    // nothing and leaves the kept watch as it is.
    void Stop() override {
        auto watch = FApplication.FWatches.find(FId);
        if (watch == FApplication.FWatches.end())
            return;
        FStopped = std::move(watch->second);
        FApplication.FWatches.erase(watch);
    }
    // Puts the watch back under its old id; without an earlier Stop that found it, nothing
    // happens.
    void Resume() override {
        if (FStopped)
            FApplication.FWatches[FId] = std::move(*FStopped);
        FStopped.reset();
    }

private:
    THeadlessApplication& FApplication;
    int FId;
    std::optional<THeadlessApplication::TWatch> FStopped;
};

THeadlessMainWindow::~THeadlessMainWindow() {
    // A newer window may have taken the place already, and its pointer must survive the end of the
    // older one.
    if (FApplication.FMainWindow == this)
        FApplication.FMainWindow = nullptr;
}

void THeadlessMainWindow::SetBounds(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    // The same size keeps the picture, so a mere move loses nothing. A new size starts with a new
    // bitmap, and nothing is painted into it here.
    if (width != FScreen.Width() || height != FScreen.Height())
        FScreen = gdi::TBitmap24(width, height);
}

void THeadlessMainWindow::SetStayOnTop(bool stayOnTop) {
    if (stayOnTop == FStayOnTop)
        return;
    FStayOnTop = stayOnTop;
    // The new native window starts without a shape, as a re-created window does.
    ++Recreations;
    FShape = {};
}

void THeadlessMainWindow::SetShape(gdi::TRegion shape) {
    FShape = std::move(shape);
}

void THeadlessMainWindow::Repaint() {
    ++Repaints;
    THeadlessCanvas canvas(FScreen, FScreen.Bounds());
    if (OnPaint)
        OnPaint(canvas);
}

// Counts once however many rectangles there are, while the handler runs once for each of them,
// clipped to it.
void THeadlessMainWindow::Repaint(std::initializer_list<gdi::TRect> rects) {
    ++PartialRepaints;
    for (const gdi::TRect& rect : rects) {
        THeadlessCanvas canvas(FScreen, gdi::Intersect(rect, FScreen.Bounds()));
        if (OnPaint)
            OnPaint(canvas);
    }
}

// Writes past OnPaint and has its own counter, so tests can tell a direct copy from a repaint.
void THeadlessMainWindow::CopyToScreen(const gdi::TRect& rect, const gdi::TBitmap24& source) {
    ++ScreenCopies;
    gdi::CopyRect(FScreen, rect.Left, rect.Top, source, rect);
}

void THeadlessMainWindow::Close() {
    if (FClosed)
        return;
    // Without a handler the window may close. A refusal leaves it open and unmarked, so a later
    // Close asks again.
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    if (!canClose)
        return;
    FClosed = true;
    FVisible = false;
    FApplication.FMainWindowClosed = true;
}

void THeadlessMainWindow::Press(int x, int y, ui::TShiftState shift, ui::TMouseButton button) {
    FPointerInside = true;
    // Set before the handler runs, so the press itself and the moves after it carry ssLeft, as in
    // a drag.
    if (button == ui::TMouseButton::mbLeft)
        LeftButton = true;
    if (OnMouseDown)
        FApplication.Guarded([&] {
            OnMouseDown(button, shift | (LeftButton ? ui::TShiftState(ui::ssLeft) : 0u), x, y);
        });
}

void THeadlessMainWindow::Move(int x, int y, ui::TShiftState shift) {
    FPointerInside = true;
    if (OnMouseMove)
        FApplication.Guarded(
            [&] { OnMouseMove(shift | (LeftButton ? ui::TShiftState(ui::ssLeft) : 0u), x, y); });
}

void THeadlessMainWindow::Release(int x, int y, ui::TShiftState shift, ui::TMouseButton button) {
    // Cleared first: the release no longer counts its own button as held, and shift goes on as
    // given.
    if (button == ui::TMouseButton::mbLeft)
        LeftButton = false;
    if (OnMouseUp)
        FApplication.Guarded([&] { OnMouseUp(button, shift, x, y); });
}

void THeadlessMainWindow::Leave() {
    // The hint goes with the pointer, but OnHint hears of it only at the next ProcessMessages.
    FPointerInside = false;
    if (OnMouseLeave)
        FApplication.Guarded([&] { OnMouseLeave(); });
}

THeadlessTimer::THeadlessTimer(THeadlessApplication& application) : FApplication(application) {
    FApplication.FTimers.push_back(this);
}

THeadlessTimer::~THeadlessTimer() {
    std::erase(FApplication.FTimers, this);
}

void THeadlessTimer::Schedule() {
    FDue = FApplication.Now() + FInterval;
}

// Starts the wait afresh, even for a timer that is running.
void THeadlessTimer::SetInterval(unsigned milliseconds) {
    FInterval = milliseconds;
    Schedule();
}

void THeadlessTimer::SetEnabled(bool enabled) {
    // Enabling a running timer again does not put off its next firing.
    if (enabled && !FEnabled)
        Schedule();
    FEnabled = enabled;
}

void THeadlessTimer::Fire() {
    // Scheduled before the handler, so an interval the handler sets takes effect last and is not
    // overwritten.
    Schedule();
    if (OnTimer)
        FApplication.Guarded(OnTimer);
}

void THeadlessTrayIcon::Click() {
    if (OnClick)
        FApplication.Guarded(OnClick);
}

void THeadlessTrayIcon::DoubleClick() {
    // A double click delivers its single click first, so both handlers run.
    Click();
    if (OnDblClick)
        FApplication.Guarded(OnDblClick);
}

THeadlessTrayIcon::~THeadlessTrayIcon() {
    if (Shown)
        ++FApplication.FTrayIconsRemoved;
    if (FApplication.FTrayIcon == this)
        FApplication.FTrayIcon = nullptr;
}

THeadlessVolumeKeys::~THeadlessVolumeKeys() {
    if (FApplication.FVolumeKeys == this)
        FApplication.FVolumeKeys = nullptr;
}

void THeadlessVolumeKeys::Press(ui::TVolumeKey key) {
    if (OnKey)
        FApplication.Guarded([&] { OnKey(key); });
}

void THeadlessNotifier::Notify(const std::string& summary, const std::string& body, int level) {
    FApplication.Notifications.push_back({summary, body, level});
}

THeadlessMessageWindow::THeadlessMessageWindow(THeadlessApplication& application,
                                               ui::TWndMethod method)
    : FApplication(application), FMethod(std::move(method)), FId(application.FNextWindow++) {
    FApplication.FWindows[FId] = this;
}

THeadlessMessageWindow::~THeadlessMessageWindow() {
    FApplication.FWindows.erase(FId);
    // Messages still queued for this window go with it.
    std::erase_if(FApplication.FQueue, [this](const auto& queued) { return queued.Window == FId; });
}

void THeadlessMessageWindow::Post(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
    FApplication.FQueue.push_back({FId, {msg, wParam, lParam, 0}});
}

// Runs the method at once, ahead of messages already posted, and hands its result back.
ui::LRESULT THeadlessMessageWindow::Send(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
    ui::TMessage message{msg, wParam, lParam, 0};
    FMethod(message);
    return message.Result;
}

THeadlessApplication::THeadlessApplication() = default;
THeadlessApplication::~THeadlessApplication() = default;

int THeadlessApplication::MessageBox(const std::string& text, const std::string& caption,
                                     unsigned flags) {
    MessageBoxes.push_back({text, caption, flags});
    return ui::IDOK;
}

void THeadlessApplication::HandleException(const std::exception& error) {
    ErrorBoxes.push_back(error.what());
}

void THeadlessApplication::WithdrawError(const std::string& text) {
    WithdrawnErrors.push_back(text);
}

// Returns once the queue is empty instead of staying in a loop, so the test can go on with the
// window shown.
void THeadlessApplication::Run(ui::IMainWindow& mainWindow) {
    if (FTerminated)
        return;
    mainWindow.Show();
    ProcessMessages();
}

int THeadlessApplication::ShellOpen(const std::string& file) {
    ShellOpens.push_back(file);
    return ShellResult;
}

void THeadlessApplication::ShowAboutBox(const ui::TAboutBox& box) {
    ++AboutBoxes;
    if (AboutBoxScript)
        AboutBoxScript(box);
}

bool THeadlessApplication::ChooseColor(gdi::TColor& color) {
    // No answer set stands for a cancelled dialog, and the colour stays untouched.
    if (!ColorAnswer)
        return false;
    color = *ColorAnswer;
    return true;
}

bool THeadlessApplication::OpenFileDialog(ui::TFileDialog& dialog) {
    // Recorded before the answer is filled in, so a test sees the dialog as the applet set it up.
    FileDialogs.push_back(dialog);
    if (!FileAnswer)
        return false;
    dialog.FileName = *FileAnswer;
    return true;
}

bool THeadlessApplication::SaveFileDialog(ui::TFileDialog& dialog) {
    return OpenFileDialog(dialog);
}

bool THeadlessApplication::GetWorkArea(gdi::TRect& area) const {
    if (HasWorkArea)
        area = WorkArea;
    return HasWorkArea;
}

std::unique_ptr<ui::IMainWindow> THeadlessApplication::CreateMainWindow() {
    auto window = std::make_unique<THeadlessMainWindow>(*this);
    FMainWindow = window.get();
    return window;
}

std::unique_ptr<ui::ITimer> THeadlessApplication::CreateTimer() {
    return std::make_unique<THeadlessTimer>(*this);
}

std::unique_ptr<ui::ITrayIcon> THeadlessApplication::CreateTrayIcon() {
    auto icon = std::make_unique<THeadlessTrayIcon>(*this);
    FTrayIcon = icon.get();
    return icon;
}

std::unique_ptr<ui::IVolumeKeys> THeadlessApplication::CreateVolumeKeys() {
    auto keys = std::make_unique<THeadlessVolumeKeys>(*this);
    FVolumeKeys = keys.get();
    return keys;
}

std::unique_ptr<ui::INotifier> THeadlessApplication::CreateNotifier() {
    return std::make_unique<THeadlessNotifier>(*this);
}

std::unique_ptr<ui::IMessageWindow> THeadlessApplication::AllocateHWnd(ui::TWndMethod method) {
    return std::make_unique<THeadlessMessageWindow>(*this, std::move(method));
}

std::unique_ptr<ui::IFdWatch>
THeadlessApplication::WatchReadable(int fd, std::function<void()> onReadable) {
    // Watches go by id and not by descriptor, so one descriptor can be watched for reading and
    // writing at once.
    const int id = FNextWatch++;
    FWatches[id] = {fd, POLLIN, std::move(onReadable)};
    return std::make_unique<THeadlessFdWatch>(*this, id);
}

std::unique_ptr<ui::IFdWatch>
THeadlessApplication::WatchWritable(int fd, std::function<void()> onWritable) {
    const int id = FNextWatch++;
    FWatches[id] = {fd, POLLOUT, std::move(onWritable)};
    return std::make_unique<THeadlessFdWatch>(*this, id);
}

bool THeadlessApplication::WaitForEvents(int milliseconds) {
    // Copied out of the map, since handlers may add or stop watches while the results are gone
    // through.
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (const auto& [id, watch] : FWatches) {
        fds.push_back({watch.Fd, watch.Events, 0});
        ids.push_back(id);
    }
    // Posted messages are events too: with some waiting, nothing is waited for.
    const int timeout = FQueue.empty() ? milliseconds : 0;
    // With no watches this returns at once, without waiting. A timeout or a failed poll also gives
    // false, though posted messages are still delivered.
    if (fds.empty() || ::poll(fds.data(), fds.size(), timeout) <= 0) {
        ProcessMessages();
        return false;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
        auto watch = FWatches.find(ids[i]);
        // An earlier handler may have stopped this watch, so it is looked up again. Errors and
        // hang-ups set revents too and reach the handler.
        if (fds[i].revents && watch != FWatches.end()) {
            // A copy, because the handler may stop its own watch, which moves the stored function
            // away.
            const std::function<void()> handler = watch->second.OnReady;
            Guarded(handler);
        }
    }
    ProcessMessages();
    return true;
}

bool THeadlessApplication::RunUntil(const std::function<bool()>& condition, int milliseconds) {
    // Counts turns of 50 ms, not real time: 2000 allows at most 40 turns, and a turn ends early
    // when something is ready.
    for (int waited = 0; waited < milliseconds && !condition(); waited += 50)
        WaitForEvents(50);
    return condition();
}

void THeadlessApplication::ProcessMessages() {
    while (!FQueue.empty()) {
        // Taken off the queue before delivery, since the handler may post more. Those are
        // delivered in this same call.
        TQueued queued = FQueue.front();
        FQueue.pop_front();
        auto window = FWindows.find(queued.Window);
        if (window != FWindows.end())
            window->second->FMethod(queued.Message);
    }
    const std::string hint =
        FMainWindow && FMainWindow->PointerInside() ? FMainWindow->Hint() : std::string();
    if (hint != FHint) {
        // Stored before the handler is told, so the handler finds the new hint in place.
        FHint = hint;
        if (OnHint)
            Guarded(OnHint);
    }
}

// Only exceptions derived from std::exception are caught; others pass on to the caller.
void THeadlessApplication::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        HandleException(error);
    }
}

void THeadlessApplication::Advance(unsigned milliseconds) {
    const std::uint64_t end = FNow + milliseconds;
    ProcessMessages();
    for (;;) {
        THeadlessTimer* next = nullptr;
        // The list is searched anew each turn, as handlers may create or destroy timers. On a tie
        // the one created first wins, and interval 0 never fires, which would otherwise keep the
        // loop from ending.
        for (THeadlessTimer* timer : FTimers)
            if (timer->Enabled() && timer->Interval() > 0 && timer->Due() <= end &&
                (!next || timer->Due() < next->Due()))
                next = timer;
        if (!next)
            break;
        // The clock stands at the timer's own due time while it fires. From 0, Advance(200) with
        // timers of 50 and 120 fires at 50, 100, 120, 150 and 200.
        FNow = next->Due();
        next->Fire();
        ProcessMessages();
    }
    FNow = end;
}

} // namespace headless
