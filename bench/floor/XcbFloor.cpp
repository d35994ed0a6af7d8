// The floor of a volume window without a toolkit, for the desktop comparison: an 80 x 134 X
// window, and on each change of the default sink its volume read and a 68 x 11 readout put
// into the window with one image request. libpulse's own loop runs it, and watches the X
// connection for the exposures, which put the readout again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <pulse/pulseaudio.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "bench/floor/FollowSink.h"

namespace {

constexpr int ReadoutWidth = 68, ReadoutHeight = 11;

xcb_connection_t* connection = nullptr;
xcb_window_t window = 0;
xcb_gcontext_t context = 0;
std::uint8_t depth = 24;
std::array<std::uint32_t, ReadoutWidth * ReadoutHeight> readout{};

// A bar as long as the volume, on grey, in the readout's place.
void PutReadout(pa_volume_t volume) {
    const int length = static_cast<int>(
        ReadoutWidth * std::min<pa_volume_t>(volume, PA_VOLUME_NORM) / PA_VOLUME_NORM);
    for (int y = 0; y < ReadoutHeight; ++y)
        for (int x = 0; x < ReadoutWidth; ++x)
            readout[y * ReadoutWidth + x] = x < length ? 0x30c030 : 0x404040;
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, context, ReadoutWidth,
                  ReadoutHeight, 6, 61, 0, depth, sizeof readout,
                  reinterpret_cast<const std::uint8_t*>(readout.data()));
    xcb_flush(connection);
}

pa_volume_t shown = PA_VOLUME_NORM;

void OnSink(pa_context*, const pa_sink_info* info, int eol, void*) {
    if (eol || !info)
        return;
    shown = pa_cvolume_max(&info->volume);
    PutReadout(shown);
}

void OnX(pa_mainloop_api*, pa_io_event*, int, pa_io_event_flags_t, void*) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_EXPOSE)
            PutReadout(shown);
        std::free(event);
    }
}

void OnState(pa_context* pulse, void*) {
    if (pa_context_get_state(pulse) == PA_CONTEXT_READY)
        floor_client::FollowSink(pulse, OnSink);
}

xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

int main() {
    int screenNumber = 0;
    connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t* screen = screens.data;
    depth = screen->root_depth;
    window = xcb_generate_id(connection);
    const std::uint32_t values[] = {0x808080, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 80, 134, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // The comparison finds each program's window by its process.
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom("_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 10, "xcb floor");
    context = xcb_generate_id(connection);
    xcb_create_gc(connection, context, window, 0, nullptr);
    xcb_map_window(connection, window);
    xcb_flush(connection);

    pa_mainloop* loop = pa_mainloop_new();
    pa_mainloop_api* api = pa_mainloop_get_api(loop);
    api->io_new(api, xcb_get_file_descriptor(connection), PA_IO_EVENT_INPUT, OnX, nullptr);
    pa_context* pulse = pa_context_new(api, "xcb-floor");
    pa_context_set_state_callback(pulse, OnState, nullptr);
    if (pa_context_connect(pulse, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return 1;
    int result = 0;
    pa_mainloop_run(loop, &result);
    pa_context_unref(pulse);
    pa_mainloop_free(loop);
    xcb_disconnect(connection);
    return result;
}
