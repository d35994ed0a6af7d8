// What both floors ask of the sound server: the sinks' changes, and the default sink read again
// on each.
#pragma once

#include <cstdint>
#include <pulse/pulseaudio.h>

namespace floor_client {

inline pa_sink_info_cb_t onSink = nullptr;

inline void Read(pa_context* context) {
    if (pa_operation* operation =
            pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", onSink, nullptr))
        pa_operation_unref(operation);
}

inline void OnEvent(pa_context* context, pa_subscription_event_type_t, std::uint32_t, void*) {
    Read(context);
}

// Once the context is ready: subscribes, and reads the sink a first time.
inline void FollowSink(pa_context* context, pa_sink_info_cb_t callback) {
    onSink = callback;
    pa_context_set_subscribe_callback(context, OnEvent, nullptr);
    if (pa_operation* operation =
            pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr))
        pa_operation_unref(operation);
    Read(context);
}

} // namespace floor_client
