// The sound server client's loop on the application's own: what a watch's or a timer's handler
// asks to run later, and an event that frees itself from its own handler, as libpulse does
// with the time limit of each request once its answer came.
#include <gtest/gtest.h>

#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "platform/winmm/pulse/PulseLoop.h"
#include "tests/support/HeadlessUi.h"

namespace {

using winmm::TPulseLoop;

// Handed to the handlers as their userdata, so that they can count their runs and enable the
// deferred call.
struct TRecord {
    pa_mainloop_api* Api = nullptr;
    pa_defer_event* Defer = nullptr;
    int DeferRuns = 0;
    int TimerRuns = 0;
    int Reads = 0;
};

// An enabled defer event runs again on every turn of the loop. Switching itself off makes each
// enabling count exactly once.
void RunOnce(pa_mainloop_api* api, pa_defer_event* event, void* userdata) {
    ++static_cast<TRecord*>(userdata)->DeferRuns;
    api->defer_enable(event, 0);
}

// A wall-clock time `milliseconds` from now, as libpulse passes one.
timeval In(int milliseconds) {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    // The sum may pass a full second, which tv_usec must not hold: 990000 plus 50 ms is 1040000,
    // carried as one second and 40000 microseconds.
    const long long micro = tv.tv_usec + milliseconds * 1000LL;
    tv.tv_sec += static_cast<time_t>(micro / 1000000);
    tv.tv_usec = static_cast<suseconds_t>(micro % 1000000);
    return tv;
}

// Each time event is given its own int, so a test can tell which of them fired.
void Count(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
    ++*static_cast<int*>(userdata);
}

class PulseLoop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(FPipe), 0);
        FRecord.Api = Loop.Api();
        FRecord.Defer = Loop.Api()->defer_new(Loop.Api(), &RunOnce, &FRecord);
        // A defer event is enabled when it is made. Without this it would run unasked and
        // DeferRuns would not start from 0.
        Loop.Api()->defer_enable(FRecord.Defer, 0);
    }
    void TearDown() override {
        // Freed while the loop still exists, as members are destroyed only after TearDown.
        Loop.Api()->defer_free(FRecord.Defer);
        ::close(FPipe[0]);
        ::close(FPipe[1]);
    }

    headless::THeadlessApplication App;
    // Must follow App, on which it is built and before which it has to be destroyed.
    TPulseLoop Loop{App};
    int FPipe[2] = {-1, -1};
    TRecord FRecord;
};

TEST_F(PulseLoop, WhatAWatchAsksForRunsAsItsHandlerReturnsNotAtALaterTurn) {
    pa_io_event* io = Loop.Api()->io_new(
        Loop.Api(), FPipe[0], PA_IO_EVENT_INPUT,
        [](pa_mainloop_api* api, pa_io_event*, int fd, pa_io_event_flags_t, void* userdata) {
            auto& record = *static_cast<TRecord*>(userdata);
            char byte = 0;
            // The byte has to be taken out, or the pipe stays readable and the watch fires again
            // in the next turn.
            if (::read(fd, &byte, 1) == 1)
                ++record.Reads;
            api->defer_enable(record.Defer, 1);
        },
        &FRecord);
    // A watch of the application's own, made after the loop's, runs after it in the same turn.
    int seenByTheNext = -1;
    int other[2];
    ASSERT_EQ(::pipe(other), 0);
    auto next = App.WatchReadable(other[0], [&] {
        char byte = 0;
        ASSERT_EQ(::read(other[0], &byte, 1), 1);
        // Stores the count as it stands when this second handler runs. It equals the number of
        // changes only if the deferred call ran between the two handlers.
        seenByTheNext = FRecord.DeferRuns;
    });
    for (int change = 1; change <= 3; ++change) {
        // Both pipes are made readable before the single wait, so that both watches are handled in
        // the same turn.
        ASSERT_EQ(::write(FPipe[1], "x", 1), 1);
        ASSERT_EQ(::write(other[1], "x", 1), 1);
        ASSERT_TRUE(App.WaitForEvents(1000));
        EXPECT_EQ(FRecord.Reads, change);
        EXPECT_EQ(seenByTheNext, change) << "the deferred call waited for a turn of its own";
    }
    // The watch ends before its descriptor is closed, so it never refers to a closed or reused
    // one.
    next.reset();
    ::close(other[0]);
    ::close(other[1]);
    Loop.Api()->io_free(io);
    App.ProcessMessages();
}

// libpulse reads a message from a socket on two calls, header and body: what the socket holds is
// read in the same turn, and a flood a few at a turn, so that the application's loop goes on.
TEST_F(PulseLoop, WhatASocketHoldsIsReadInOneTurnAndAFloodAFewAtATurn) {
    int socket[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, socket), 0);
    pa_io_event* io = Loop.Api()->io_new(
        Loop.Api(), socket[0], PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* userdata) {
            char byte = 0;
            if (::read(fd, &byte, 1) == 1)
                ++static_cast<TRecord*>(userdata)->Reads;
        },
        &FRecord);
    ASSERT_EQ(::write(socket[1], "abc", 3), 3);
    ASSERT_TRUE(App.WaitForEvents(1000));
    EXPECT_EQ(FRecord.Reads, 3);

    const std::string flood(100, 'x');
    ASSERT_EQ(::write(socket[1], flood.data(), flood.size()), 100);
    ASSERT_TRUE(App.WaitForEvents(1000));
    EXPECT_GT(FRecord.Reads, 3 + 1);
    EXPECT_LT(FRecord.Reads, 3 + 100) << "the whole flood was read in one turn";
    for (int turn = 0; turn < 100 && FRecord.Reads < 103; ++turn)
        ASSERT_TRUE(App.WaitForEvents(1000));
    EXPECT_EQ(FRecord.Reads, 103);
    Loop.Api()->io_free(io);
    App.ProcessMessages();
    ::close(socket[0]);
    ::close(socket[1]);
}

struct TRemade {
    pa_io_event* Event = nullptr;
    int Reads = 0;
};

// Reads a byte, then frees its watch and makes one again on the same descriptor.
void ReadAndRemake(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t,
                   void* userdata) {
    auto& remade = *static_cast<TRemade*>(userdata);
    char byte = 0;
    if (::read(fd, &byte, 1) == 1)
        ++remade.Reads;
    api->io_free(event);
    remade.Event = api->io_new(api, fd, PA_IO_EVENT_INPUT, &ReadAndRemake, userdata);
}

// libpulse frees its connection's watch whenever it may both read and write, and makes one
// again for its next read in the same handler: what the socket holds is still read in one turn,
// with no more watches than before, and a watch freed for good still goes.
TEST_F(PulseLoop, AWatchFreedAndMadeAgainInItsHandlerReadsOnInTheSameTurn) {
    int socket[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, socket), 0);
    const std::size_t before = App.Watches();
    TRemade remade;
    remade.Event =
        Loop.Api()->io_new(Loop.Api(), socket[0], PA_IO_EVENT_INPUT, &ReadAndRemake, &remade);
    for (int message = 1; message <= 2; ++message) {
        ASSERT_EQ(::write(socket[1], "abc", 3), 3);
        ASSERT_TRUE(App.WaitForEvents(1000));
        EXPECT_EQ(remade.Reads, 3 * message) << "each read waited for a turn of its own";
        EXPECT_EQ(App.Watches(), before + 1);
    }
    Loop.Api()->io_free(remade.Event);
    EXPECT_EQ(App.Watches(), before) << "the freed watch was still watched";
    App.ProcessMessages();
    EXPECT_EQ(App.Watches(), before);
    ::close(socket[0]);
    ::close(socket[1]);
}

// A connection that fails frees its watch from the watch's own handler, and the next may get the
// same descriptor at once: the freed watch must be watched no more by then.
TEST_F(PulseLoop, AWatchFreedInItsOwnHandlerEndsAtOnce) {
    // Carries the application into the handler, which cannot capture since libpulse takes a plain
    // function pointer.
    struct TFreed {
        headless::THeadlessApplication& App;
        pa_io_event* Event = nullptr;
        std::size_t WatchesAfterFree = 0;
    } freed{App};
    // Other watches may exist already, so the test compares with this count and not with zero.
    const std::size_t before = App.Watches();
    freed.Event = Loop.Api()->io_new(
        Loop.Api(), FPipe[0], PA_IO_EVENT_INPUT,
        [](pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t, void* userdata) {
            auto& freed = *static_cast<TFreed*>(userdata);
            char byte = 0;
            EXPECT_EQ(::read(fd, &byte, 1), 1);
            api->io_free(event);
            // Counted before the handler returns: a removal put off until afterwards would still
            // show one watch more than before.
            freed.WatchesAfterFree = freed.App.Watches();
        },
        &freed);
    ASSERT_EQ(App.Watches(), before + 1);
    ASSERT_EQ(::write(FPipe[1], "x", 1), 1);
    ASSERT_TRUE(App.WaitForEvents(1000));
    EXPECT_EQ(freed.WatchesAfterFree, before) << "the freed watch was still watched";
    EXPECT_EQ(App.Watches(), before);
}

TEST_F(PulseLoop, ATimerThatFreesItselfInItsHandlerGoesOnceTheHandlerIsOver) {
    struct TTimed {
        TRecord* Record;
        pa_time_event* Event = nullptr;
    } timed{&FRecord};
    // A zero time lies far in the past, so the timer is due as soon as the clock moves.
    timeval when{};
    pa_time_event* event = Loop.Api()->time_new(
        Loop.Api(), &when,
        [](pa_mainloop_api* api, pa_time_event* self, const timeval*, void* userdata) {
            // Taken from userdata and not from the event, so it stays valid after the event is
            // freed two lines below.
            auto& record = *static_cast<TTimed*>(userdata)->Record;
            ++record.TimerRuns;
            api->time_free(self);
            // Asked for after the timer freed itself; DeferRuns shows that the request is still
            // carried out once the handler is over.
            api->defer_enable(record.Defer, 1);
        },
        &timed);
    ASSERT_NE(event, nullptr);
    App.Advance(5);
    EXPECT_EQ(FRecord.TimerRuns, 1);
    EXPECT_EQ(FRecord.DeferRuns, 1);
    App.ProcessMessages();
    App.Advance(100);
    EXPECT_EQ(FRecord.TimerRuns, 1) << "a freed timer fires no more";
}

TEST_F(PulseLoop, EachTimeEventFiresAtItsOwnTimeThoughOthersAreFreedOrMovedBeforeIt) {
    int first = 0, second = 0, stopped = 0;
    pa_mainloop_api* api = Loop.Api();
    const timeval soon = In(50), later = In(200), between = In(100);
    // Freed before it is due, to show that removing the earliest event leaves the times of the
    // others alone.
    pa_time_event* freed = api->time_new(api, &soon, &Count, &first);
    pa_time_event* kept = api->time_new(api, &later, &Count, &second);
    pa_time_event* disarmed = api->time_new(api, &between, &Count, &stopped);
    api->time_free(freed);
    // A null time disarms the event without freeing it, so it still needs its time_free at the
    // end.
    api->time_restart(disarmed, nullptr);
    // At 150 ms the freed event (50) and the disarmed one (100) would both have fired, while the
    // kept one waits for 200. The next 100 ms carry the clock past that.
    App.Advance(150);
    EXPECT_EQ(first + second + stopped, 0) << "nothing was due yet, or nothing any more";
    App.Advance(100);
    EXPECT_EQ(second, 1);
    const timeval again = In(50);
    // Firing does not free a time event, so the same one can be given a new time.
    api->time_restart(kept, &again);
    App.Advance(100);
    EXPECT_EQ(second, 2) << "a time event moved after it fired fires again";
    EXPECT_EQ(first + stopped, 0);
    api->time_free(kept);
    api->time_free(disarmed);
    App.ProcessMessages();
}

} // namespace
