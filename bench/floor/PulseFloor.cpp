// The floor of a sound server client, for the desktop comparison: it connects, follows the
// changes of the sinks and reads the default sink on each, and does nothing else. It says
// "ready" once it has read the sink the first time.
#include <cstdint>
#include <cstdio>
#include <pulse/pulseaudio.h>

#include "bench/floor/FollowSink.h"

namespace {

pa_cvolume volume;
bool announced = false;

void OnSink(pa_context*, const pa_sink_info* info, int eol, void*) {
    if (eol || !info)
        return;
    volume = info->volume;
    if (!announced) {
        announced = true;
        std::puts("ready");
        std::fflush(stdout);
    }
}

void OnState(pa_context* context, void* loop) {
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        floor_client::FollowSink(context, OnSink);
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        pa_mainloop_quit(static_cast<pa_mainloop*>(loop), 1);
        break;
    default:
        break;
    }
}

} // namespace

int main() {
    pa_mainloop* loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "pulse-floor");
    pa_context_set_state_callback(context, OnState, loop);
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return 1;
    int result = 0;
    pa_mainloop_run(loop, &result);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return result;
}
