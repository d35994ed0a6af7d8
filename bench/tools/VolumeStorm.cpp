// Another client's storm of volume changes, as a script or a mixer makes them: sets a sink's
// volume COUNT times, from FIRST up by STEP (on every channel), SPACING_US microseconds apart
// (0: one after the other at once), and ends once the server has taken each. It speaks the
// sound server's own protocol, so it runs on PulseAudio and on PipeWire's pulse layer alike.
//   volume_storm SINK FIRST STEP COUNT SPACING_US
#include <cstdio>
#include <cstdlib>
#include <pulse/pulseaudio.h>
#include <unistd.h>

namespace {

pa_mainloop* loop;
int answersDue = 0;
int channels = 0;

void OnSink(pa_context*, const pa_sink_info* sink, int eol, void*) {
    if (!eol && sink)
        channels = sink->channel_map.channels;
    if (eol)
        --answersDue;
}

void OnSet(pa_context*, int success, void*) {
    if (!success)
        std::fprintf(stderr, "volume_storm: the server refused a volume\n");
    --answersDue;
}

// Runs the loop until every answer asked for has come; false when the connection failed.
bool AwaitAnswers(pa_context* context) {
    while (answersDue > 0)
        if (pa_mainloop_iterate(loop, 1, nullptr) < 0 ||
            !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: volume_storm SINK FIRST STEP COUNT SPACING_US\n");
        return 2;
    }
    const char* sink = argv[1];
    const long first = std::atol(argv[2]), step = std::atol(argv[3]), count = std::atol(argv[4]);
    const long spacing = std::atol(argv[5]);
    loop = pa_mainloop_new();
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "volume_storm");
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
        return 1;
    while (pa_context_get_state(context) != PA_CONTEXT_READY)
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ||
            pa_mainloop_iterate(loop, 1, nullptr) < 0) {
            std::fprintf(stderr, "volume_storm: no sound server\n");
            return 1;
        }
    ++answersDue;
    pa_operation_unref(pa_context_get_sink_info_by_name(context, sink, OnSink, nullptr));
    if (!AwaitAnswers(context) || channels == 0) {
        std::fprintf(stderr, "volume_storm: no sink %s\n", sink);
        return 1;
    }
    for (long i = 0; i < count; ++i) {
        pa_cvolume volume;
        pa_cvolume_set(&volume, channels, static_cast<pa_volume_t>(first + i * step));
        ++answersDue;
        pa_operation_unref(
            pa_context_set_sink_volume_by_name(context, sink, &volume, OnSet, nullptr));
        if (spacing > 0) {
            // Sent now, not with the next one.
            while (pa_mainloop_iterate(loop, 0, nullptr) > 0) {
            }
            ::usleep(static_cast<useconds_t>(spacing));
        }
    }
    const bool taken = AwaitAnswers(context);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return taken ? 0 : 1;
}
