// The two window states of EWMH, asked of X directly: Qt has no way to set them.
#include "platform/qt/QtTaskList.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace qtui {

namespace {

// Adds or removes the skip-taskbar and skip-pager atoms in a window's _NET_WM_STATE, over the xcb
// connection Qt already has. SkipTaskList picks the route by whether the window is visible:
// AskManager sends a request to the root window, SetOnUnmapped rewrites the property itself. Both
// use the atoms Atoms looked up, and both leave their last request queued for the flush at the
// end.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct TStateAtoms {
    xcb_atom_t State, SkipTaskbar, SkipPager;
};

// Each lookup waits for the X server's answer, so the static makes the three of them on the first
// call and keeps them for the process.
const TStateAtoms& Atoms(xcb_connection_t* connection) {
    static const TStateAtoms atoms{Atom(connection, "_NET_WM_STATE"),
                                   Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                   Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    return atoms;
}

// The window manager reads the state of a window as it maps it.
void SetOnUnmapped(xcb_connection_t* connection, xcb_window_t window, const TStateAtoms& atoms,
                   bool skip) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, atoms.State, XCB_ATOM_ATOM, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    std::vector<xcb_atom_t> state;
    // A window that has no such property yet answers with format 0, which leaves the list empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four, so 12 bytes give three atoms.
        state.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    // Both atoms go even when they are to be set, so a repeated call leaves no duplicates; other
    // states stay in the list, which replaces the whole property below.
    std::erase_if(state, [&](xcb_atom_t atom) {
        return atom == atoms.SkipTaskbar || atom == atoms.SkipPager;
    });
    if (skip) {
        state.push_back(atoms.SkipTaskbar);
        state.push_back(atoms.SkipPager);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atoms.State, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(state.size()), state.data());
}

// A mapped window's state belongs to the window manager, which is asked to change it.
void AskManager(xcb_connection_t* connection, xcb_window_t window, const TStateAtoms& atoms,
                bool skip) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atoms.State;
    // One message can name two states, so both change in a single request.
    message.data.data32[0] = skip ? 1 : 0; // add, or remove
    message.data.data32[1] = atoms.SkipTaskbar;
    message.data.data32[2] = atoms.SkipPager;
    message.data.data32[3] = 1; // from an application
    // The manager listens on the root window with these masks; the window concerned is named only
    // inside the message.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

} // namespace

void SkipTaskList(QWidget& window, bool skip) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    const TStateAtoms& atoms = Atoms(connection);
    // The native window now: after the stay-on-top switch the widget's own id may still name
    // the one it replaced.
    window.winId();
    const auto id = static_cast<xcb_window_t>(window.windowHandle()->winId());
    if (window.windowHandle() && window.windowHandle()->isVisible())
        AskManager(connection, id, atoms, skip);
    else
        SetOnUnmapped(connection, id, atoms, skip);
    xcb_flush(connection);
}

} // namespace qtui
