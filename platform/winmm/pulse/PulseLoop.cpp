// The main loop interface's events as platform watches, timers and a message window.
#include "platform/winmm/pulse/PulseLoop.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <vector>

namespace winmm {
namespace {

using TClock = std::chrono::steady_clock;

// libpulse marks a time on the monotonic clock with this bit of tv_usec; others are wall clock.
constexpr long MonotonicTime = 1L << 30;

TClock::time_point Deadline(const struct timeval& tv) {
    const bool monotonic = (tv.tv_usec & MonotonicTime) != 0;
    timespec now{};
    ::clock_gettime(monotonic ? CLOCK_MONOTONIC : CLOCK_REALTIME, &now);
    const long long target =
        static_cast<long long>(tv.tv_sec) * 1000000 + (tv.tv_usec & ~MonotonicTime);
    const long long current = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    return TClock::now() + std::chrono::microseconds(target - current);
}

// A burst of the server's answers and events, as one change brings, is a few messages.
constexpr int ReadsAtATurn = 16;

bool Readable(int fd) {
    pollfd waiting{fd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN);
}

int MillisecondsUntil(TClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

} // namespace

struct TPulseLoop::TIo {
    TPulseLoop& Loop;
    int Fd;
    pa_io_event_flags_t Events;
    pa_io_event_cb_t Callback;
    void* Userdata;
    pa_io_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
    bool Socket = false;
    std::unique_ptr<ui::IFdWatch> Reading = {}, Writing = {};
};

struct TPulseLoop::TTime {
    TPulseLoop& Loop;
    pa_time_event_cb_t Callback;
    void* Userdata;
    pa_time_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
    bool Armed = false;
    struct timeval When {};
    TClock::time_point Due = {};
};

struct TPulseLoop::TDefer {
    TPulseLoop& Loop;
    pa_defer_event_cb_t Callback;
    void* Userdata;
    pa_defer_event_destroy_cb_t Destroy = nullptr;
    bool Dead = false;
    bool Enabled = true;
};

TPulseLoop::TPulseLoop(ui::IApplication& application) : FApplication(application) {
    FApi.userdata = this;
    FApi.io_new = &IoNew;
    FApi.io_enable = &IoEnable;
    FApi.io_free = &IoFree;
    FApi.io_set_destroy = &IoSetDestroy;
    FApi.time_new = &TimeNew;
    FApi.time_restart = &TimeRestart;
    FApi.time_free = &TimeFree;
    FApi.time_set_destroy = &TimeSetDestroy;
    FApi.defer_new = &DeferNew;
    FApi.defer_enable = &DeferEnable;
    FApi.defer_free = &DeferFree;
    FApi.defer_set_destroy = &DeferSetDestroy;
    FApi.quit = &Quit;
}

TPulseLoop::~TPulseLoop() {
    // The client frees its events before the loop goes; what is left has no owner to tell.
    FIos.clear();
    FTimes.clear();
    FDefers.clear();
}

pa_io_event* TPulseLoop::IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                               pa_io_event_cb_t callback, void* userdata) {
    TPulseLoop& loop = Of(api);
    // libpulse frees the watch of its connection whenever it may both read and write, and makes
    // one again at its next read or write, most often in the same handler: a freed record of the
    // descriptor is taken up again with its stopped watches, instead of new ones at a turn of
    // their own.
    const auto freed = std::find_if(loop.FIos.begin(), loop.FIos.end(),
                                    [fd](const auto& io) { return io->Dead && io->Fd == fd; });
    TIo* io = nullptr;
    if (freed == loop.FIos.end()) {
        loop.FIos.push_back(std::make_unique<TIo>(TIo{loop, fd, events, callback, userdata}));
        io = loop.FIos.back().get();
    } else {
        io = freed->get();
        io->Events = events;
        io->Callback = callback;
        io->Userdata = userdata;
        io->Destroy = nullptr;
        io->Dead = false;
    }
    // The descriptor may have been closed and opened again on another file meanwhile.
    struct stat status {};
    io->Socket = ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
    loop.WatchIo(*io, freed != loop.FIos.end());
    return reinterpret_cast<pa_io_event*>(io);
}

void TPulseLoop::IoEnable(pa_io_event* event, pa_io_event_flags_t events) {
    auto& io = *reinterpret_cast<TIo*>(event);
    io.Events = events;
    io.Loop.WatchIo(io, false);
}

void TPulseLoop::IoFree(pa_io_event* event) {
    auto& io = *reinterpret_cast<TIo*>(event);
    io.Dead = true;
    io.Events = static_cast<pa_io_event_flags_t>(0);
    // Its watches end now and go with the record, unless a watch of the same descriptor takes
    // them up first.
    for (auto* watch : {io.Reading.get(), io.Writing.get()})
        if (watch)
            watch->Stop();
    if (io.Destroy)
        io.Destroy(&io.Loop.FApi, event, io.Userdata);
    io.Loop.CollectLater();
}

void TPulseLoop::IoSetDestroy(pa_io_event* event, pa_io_event_destroy_cb_t callback) {
    reinterpret_cast<TIo*>(event)->Destroy = callback;
}

void TPulseLoop::WatchIo(TIo& io, bool stopped) {
    TIo* target = &io;
    // A watch that is no longer wanted may be the one whose handler runs now: it goes at the
    // next turn, and until then its events are not passed on.
    if (!(io.Events & PA_IO_EVENT_INPUT))
        Retire(io.Reading);
    else if (!io.Reading)
        io.Reading = FApplication.WatchReadable(io.Fd, [this, target] {
            if (target->Events & PA_IO_EVENT_INPUT)
                DispatchFrom(target->Reading.get(), *target, PA_IO_EVENT_INPUT);
        });
    else if (stopped)
        io.Reading->Resume();
    if (!(io.Events & PA_IO_EVENT_OUTPUT))
        Retire(io.Writing);
    else if (!io.Writing)
        io.Writing = FApplication.WatchWritable(io.Fd, [this, target] {
            if (target->Events & PA_IO_EVENT_OUTPUT)
                DispatchFrom(target->Writing.get(), *target, PA_IO_EVENT_OUTPUT);
        });
    else if (stopped)
        io.Writing->Resume();
}

void TPulseLoop::DispatchFrom(ui::IFdWatch* watch, TIo& io, pa_io_event_flags_t events) {
    ui::IFdWatch* const outer = FRunning;
    FRunning = watch;
    ++FHandlers;
    Dispatch(io, events);
    // libpulse reads a message's header and its body from a socket on two calls, each of which
    // waited for a turn of the application's loop: what the socket holds already is read now,
    // a few at a turn, so that a server flooding it still leaves the loop its turns.
    if (events == PA_IO_EVENT_INPUT && io.Socket)
        for (int more = 0;
             more < ReadsAtATurn && !io.Dead && (io.Events & PA_IO_EVENT_INPUT) && Readable(io.Fd);
             ++more)
            Dispatch(io, events);
    --FHandlers;
    FRunning = outer;
    EndHandler();
}

void TPulseLoop::Dispatch(TIo& io, pa_io_event_flags_t events) {
    if (io.Dead)
        return;
    ++FDepth;
    io.Callback(&FApi, reinterpret_cast<pa_io_event*>(&io), io.Fd, events, io.Userdata);
    --FDepth;
}

pa_time_event* TPulseLoop::TimeNew(pa_mainloop_api* api, const struct timeval* tv,
                                   pa_time_event_cb_t callback, void* userdata) {
    TPulseLoop& loop = Of(api);
    loop.FTimes.push_back(std::make_unique<TTime>(TTime{loop, callback, userdata}));
    TTime& time = *loop.FTimes.back();
    if (tv) {
        time.When = *tv;
        loop.ArmTime(time);
    }
    return reinterpret_cast<pa_time_event*>(&time);
}

void TPulseLoop::TimeRestart(pa_time_event* event, const struct timeval* tv) {
    auto& time = *reinterpret_cast<TTime*>(event);
    if (!tv) {
        time.Armed = false;
        time.Loop.Reschedule();
        return;
    }
    time.When = *tv;
    time.Loop.ArmTime(time);
}

void TPulseLoop::TimeFree(pa_time_event* event) {
    auto& time = *reinterpret_cast<TTime*>(event);
    time.Dead = true;
    time.Armed = false;
    time.Loop.Reschedule();
    if (time.Destroy)
        time.Destroy(&time.Loop.FApi, event, time.Userdata);
    time.Loop.CollectLater();
}

void TPulseLoop::TimeSetDestroy(pa_time_event* event, pa_time_event_destroy_cb_t callback) {
    reinterpret_cast<TTime*>(event)->Destroy = callback;
}

void TPulseLoop::ArmTime(TTime& time) {
    time.Due = Deadline(time.When);
    time.Armed = true;
    Reschedule();
}

void TPulseLoop::Reschedule() {
    // One timer for all: the earliest due. A time limit is set and cleared for every request,
    // and most are cleared before any other is due.
    std::optional<TClock::time_point> earliest;
    for (const auto& time : FTimes)
        if (time->Armed && !time->Dead && (!earliest || time->Due < *earliest))
            earliest = time->Due;
    if (earliest == FClockDue)
        return;
    FClockDue = earliest;
    if (!FClock) {
        FClock = FApplication.CreateTimer();
        FClock->OnTimer = [this] {
            OnClock();
        };
    }
    if (!earliest) {
        FClock->SetEnabled(false);
        return;
    }
    // A new interval sets a running timer going again from now.
    FClock->SetInterval(static_cast<unsigned>(std::max(MillisecondsUntil(*earliest), 1)));
    FClock->SetEnabled(true);
}

void TPulseLoop::OnClock() {
    // The time the timer was set for has come, though a coarse timer may fire a little early.
    const TClock::time_point now = std::max(TClock::now(), FClockDue.value_or(TClock::now()));
    FClockDue.reset();
    FClock->SetEnabled(false);
    ++FHandlers;
    FireDue(now);
    --FHandlers;
    EndHandler();
    Reschedule();
}

void TPulseLoop::FireDue(TClock::time_point now) {
    // A callback may free this record or another: freed records stay until the handler is over.
    std::vector<TTime*> due;
    for (const auto& time : FTimes)
        if (time->Armed && !time->Dead && time->Due <= now)
            due.push_back(time.get());
    for (TTime* time : due)
        Fire(*time);
}

void TPulseLoop::Fire(TTime& time) {
    if (time.Dead || !time.Armed)
        return;
    time.Armed = false;
    ++FDepth;
    time.Callback(&FApi, reinterpret_cast<pa_time_event*>(&time), &time.When, time.Userdata);
    --FDepth;
}

pa_defer_event* TPulseLoop::DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                     void* userdata) {
    TPulseLoop& loop = Of(api);
    loop.FDefers.push_back(std::make_unique<TDefer>(TDefer{loop, callback, userdata}));
    loop.PostDeferred();
    return reinterpret_cast<pa_defer_event*>(loop.FDefers.back().get());
}

void TPulseLoop::DeferEnable(pa_defer_event* event, int enable) {
    auto& defer = *reinterpret_cast<TDefer*>(event);
    defer.Enabled = enable != 0;
    if (defer.Enabled)
        defer.Loop.PostDeferred();
}

void TPulseLoop::DeferFree(pa_defer_event* event) {
    auto& defer = *reinterpret_cast<TDefer*>(event);
    defer.Dead = true;
    defer.Enabled = false;
    if (defer.Destroy)
        defer.Destroy(&defer.Loop.FApi, event, defer.Userdata);
    defer.Loop.CollectLater();
}

void TPulseLoop::DeferSetDestroy(pa_defer_event* event, pa_defer_event_destroy_cb_t callback) {
    reinterpret_cast<TDefer*>(event)->Destroy = callback;
}

void TPulseLoop::Retire(std::unique_ptr<ui::IFdWatch>& watch) {
    if (!watch)
        return;
    if (watch.get() != FRunning) {
        watch.reset();
        return;
    }
    // Its descriptor may be closed and opened again for the next connection before it goes.
    watch->Stop();
    FRetired.push_back(std::move(watch));
    PostDeferred();
}

void TPulseLoop::PostDeferred() {
    if (FHandlers > 0) {
        FTurnWanted = true;
        return;
    }
    if (FTurnPosted)
        return;
    if (!FTurn)
        FTurn = FApplication.AllocateHWnd([this](ui::TMessage&) {
            FTurnPosted = false;
            RunDeferred();
            // No watch or timer of the loop is running now: what was freed can go.
            FRetired.clear();
            Collect();
        });
    FTurnPosted = true;
    FTurn->Post(0, 0, 0);
}

void TPulseLoop::EndHandler() {
    // What a handler asked for (most often a request to send) runs as it returns, as libpulse's
    // own loop runs it before it waits again, instead of waking the loop once more for it.
    if (FHandlers > 0 || !FTurnWanted)
        return;
    FTurnWanted = false;
    RunDeferred();
    Collect();
    // The watch whose handler runs now, if it was let go, goes at the next turn.
    if (!FRetired.empty())
        PostDeferred();
}

void TPulseLoop::RunDeferred() {
    std::vector<TDefer*> due;
    for (const auto& defer : FDefers)
        if (defer->Enabled && !defer->Dead)
            due.push_back(defer.get());
    ++FDepth;
    for (TDefer* defer : due)
        if (defer->Enabled && !defer->Dead)
            defer->Callback(&FApi, reinterpret_cast<pa_defer_event*>(defer), defer->Userdata);
    --FDepth;
    // One that stays enabled runs again at the next turn, as in libpulse's own loop.
    if (DeferredPending())
        PostDeferred();
}

bool TPulseLoop::DeferredPending() const {
    return std::any_of(FDefers.begin(), FDefers.end(),
                       [](const auto& defer) { return defer->Enabled && !defer->Dead; });
}

void TPulseLoop::Iterate(int milliseconds) {
    RunDeferred();
    std::vector<pollfd> fds;
    std::vector<TIo*> ios;
    for (const auto& io : FIos) {
        if (io->Dead || !io->Events)
            continue;
        fds.push_back({io->Fd,
                       static_cast<short>(((io->Events & PA_IO_EVENT_INPUT) ? POLLIN : 0) |
                                          ((io->Events & PA_IO_EVENT_OUTPUT) ? POLLOUT : 0)),
                       0});
        ios.push_back(io.get());
    }
    // Deferred calls that stay enabled are due at once.
    int timeout = DeferredPending() ? 0 : milliseconds;
    for (const auto& time : FTimes)
        if (time->Armed && !time->Dead)
            timeout = std::min(timeout, MillisecondsUntil(time->Due));
    // Records stay while this runs, though a callback may free them.
    ++FDepth;
    if (::poll(fds.data(), fds.size(), timeout) > 0)
        for (std::size_t i = 0; i < fds.size(); ++i) {
            const short revents = fds[i].revents;
            // A record freed and taken up again by an earlier callback gets only what it
            // now asks for.
            const int asked = ios[i]->Events;
            const int events =
                ((revents & POLLIN) && (asked & PA_IO_EVENT_INPUT) ? PA_IO_EVENT_INPUT : 0) |
                ((revents & POLLOUT) && (asked & PA_IO_EVENT_OUTPUT) ? PA_IO_EVENT_OUTPUT : 0) |
                ((revents & POLLHUP) ? PA_IO_EVENT_HANGUP : 0) |
                ((revents & (POLLERR | POLLNVAL)) ? PA_IO_EVENT_ERROR : 0);
            if (events)
                Dispatch(*ios[i], static_cast<pa_io_event_flags_t>(events));
        }
    FireDue(TClock::now());
    --FDepth;
    Reschedule();
}

void TPulseLoop::CollectLater() {
    // The record may be that of the watch or timer whose handler runs now.
    PostDeferred();
}

void TPulseLoop::Collect() {
    if (FDepth > 0)
        return;
    // The watch whose handler runs now goes at the next turn.
    for (const auto& io : FIos)
        if (io->Dead) {
            Retire(io->Reading);
            Retire(io->Writing);
        }
    FIos.remove_if([](const auto& io) { return io->Dead; });
    FTimes.remove_if([](const auto& time) { return time->Dead; });
    FDefers.remove_if([](const auto& defer) { return defer->Dead; });
}

} // namespace winmm
