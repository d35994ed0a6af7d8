// libpulse's main loop interface over the application's own event loop: descriptors watched by
// the loop, timers, and deferred calls run at the next turn, so the sound server's client needs
// no thread of its own. `Iterate` waits on the same events directly, for calls that must have
// the server's answer before they return.
#pragma once

#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <pulse/mainloop-api.h>
#include <vector>

#include "platform/ui/Application.h"

namespace winmm {

class TPulseLoop {
public:
    explicit TPulseLoop(ui::IApplication& application);
    ~TPulseLoop();
    TPulseLoop(const TPulseLoop&) = delete;
    TPulseLoop& operator=(const TPulseLoop&) = delete;

    pa_mainloop_api* Api() { return &FApi; }
    // Runs the deferred calls, then waits up to `milliseconds` for a descriptor or a timer and
    // runs what is due.
    void Iterate(int milliseconds);

    struct TIo;
    struct TTime;
    struct TDefer;

private:
    static TPulseLoop& Of(pa_mainloop_api* api) { return *static_cast<TPulseLoop*>(api->userdata); }
    static pa_io_event* IoNew(pa_mainloop_api* api, int fd, pa_io_event_flags_t events,
                              pa_io_event_cb_t callback, void* userdata);
    static void IoEnable(pa_io_event* event, pa_io_event_flags_t events);
    static void IoFree(pa_io_event* event);
    static void IoSetDestroy(pa_io_event* event, pa_io_event_destroy_cb_t callback);
    static pa_time_event* TimeNew(pa_mainloop_api* api, const struct timeval* tv,
                                  pa_time_event_cb_t callback, void* userdata);
    static void TimeRestart(pa_time_event* event, const struct timeval* tv);
    static void TimeFree(pa_time_event* event);
    static void TimeSetDestroy(pa_time_event* event, pa_time_event_destroy_cb_t callback);
    static pa_defer_event* DeferNew(pa_mainloop_api* api, pa_defer_event_cb_t callback,
                                    void* userdata);
    static void DeferEnable(pa_defer_event* event, int enable);
    static void DeferFree(pa_defer_event* event);
    static void DeferSetDestroy(pa_defer_event* event, pa_defer_event_destroy_cb_t callback);
    static void Quit(pa_mainloop_api*, int) {}

    // Watches what the record asks for; `stopped`: its watches were stopped when it was freed,
    // and start again where still wanted.
    void WatchIo(TIo& io, bool stopped);
    void ArmTime(TTime& time);
    // Sets the one timer to the earliest due time event, or stops it.
    void Reschedule();
    void OnClock();
    void Dispatch(TIo& io, pa_io_event_flags_t events);
    // A dispatch from the platform's watch, which must not be destroyed while it runs; input
    // from a socket is passed on again while the socket holds more.
    void DispatchFrom(ui::IFdWatch* watch, TIo& io, pa_io_event_flags_t events);
    // Fires the armed time events due by `now`.
    void FireDue(std::chrono::steady_clock::time_point now);
    void Fire(TTime& time);
    void RunDeferred();
    // Runs what the handlers asked for once the outermost returns.
    void EndHandler();
    void PostDeferred();
    bool DeferredPending() const;
    void Retire(std::unique_ptr<ui::IFdWatch>& watch);
    // A freed event's record goes at the next turn of the loop, when no call, watch or timer of
    // it is running; what is freed meanwhile goes with it.
    void CollectLater();
    void Collect();

    ui::IApplication& FApplication;
    pa_mainloop_api FApi{};
    std::list<std::unique_ptr<TIo>> FIos;
    std::list<std::unique_ptr<TTime>> FTimes;
    std::list<std::unique_ptr<TDefer>> FDefers;
    std::unique_ptr<ui::IMessageWindow> FTurn; // runs the deferred calls at the next turn
    std::unique_ptr<ui::ITimer> FClock;        // fires the time events that are due
    std::optional<std::chrono::steady_clock::time_point> FClockDue; // what it is set for
    bool FTurnPosted = false;
    bool FTurnWanted = false;                            // asked for while a handler runs
    int FHandlers = 0;                                   // watch and timer handlers running now
    std::vector<std::unique_ptr<ui::IFdWatch>> FRetired; // watches to let go at the next turn
    ui::IFdWatch* FRunning = nullptr;                    // the watch whose handler runs now
    int FDepth = 0;
};

} // namespace winmm
