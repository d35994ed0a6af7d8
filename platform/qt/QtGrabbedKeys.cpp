// Volume keys grabbed on the root window through xcb.
#include "platform/qt/QtGrabbedKeys.h"

#include <algorithm>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/qt/QtGuard.h"

namespace qtui {

namespace {

// Takes the volume keys for the whole X display and reports their presses through OnKey. The
// constructor finds the key codes behind each symbol, grabs them on the root window under the
// lock-key states, and keeps in FGrabs only the keys it got completely. It then installs itself as
// a native event filter, which matches key presses on the root window against that list. The
// destructor undoes both, so the connection and the application object must still exist then.
// Replies from xcb are malloc'ed, hence the pointer type that frees them.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

constexpr xcb_keysym_t NumLockSym = 0xff7f;

struct TKeyName {
    xcb_keysym_t Sym;
    const char* Name;
    ui::TVolumeKey Key;
};
constexpr TKeyName VolumeKeys[] = {
    {0x1008ff13, "XF86AudioRaiseVolume", ui::TVolumeKey::Raise},
    {0x1008ff11, "XF86AudioLowerVolume", ui::TVolumeKey::Lower},
    {0x1008ff12, "XF86AudioMute", ui::TVolumeKey::Mute},
    {0x1008ffb2, "XF86AudioMicMute", ui::TVolumeKey::MicMute},
};

// The key codes that give a key symbol, in any column of the keyboard's map.
std::vector<xcb_keycode_t> CodesOf(xcb_connection_t* connection, xcb_keysym_t sym) {
    // Both ends of the range count: codes 8 to 255 make 248. The mapping is asked for from the
    // lowest code, so row 0 of the reply is that code.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    TReply<xcb_get_keyboard_mapping_reply_t> map(
        xcb_get_keyboard_mapping_reply(
            connection,
            xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
            nullptr),
        &std::free);
    std::vector<xcb_keycode_t> codes;
    // With no reply the list is empty, which callers treat like a keyboard without the key.
    if (!map)
        return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perCode = map->keysyms_per_keycode;
    // The map is a flat table with perCode symbols to a code: with 7 columns, row 2 covers entries
    // 14 to 20.
    for (int code = 0; code < count; ++code)
        for (int column = 0; column < perCode; ++column)
            if (syms[code * perCode + column] == sym) {
                codes.push_back(static_cast<xcb_keycode_t>(first + code));
                // One match is enough; a code listed twice would be grabbed twice.
                break;
            }
    return codes;
}

// The modifier that NumLock sets, found in the modifier map; Mod2 where the map does not say.
uint16_t NumLockMask(xcb_connection_t* connection) {
    const std::vector<xcb_keycode_t> numLock = CodesOf(connection, NumLockSym);
    TReply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr),
        &std::free);
    if (map && !numLock.empty()) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map.get());
        const int perModifier = map->keycodes_per_modifier;
        // The eight rows follow the bit order of the modifier mask, so a NumLock code found in row
        // 4 gives 1 << 4 = 16, which is Mod2.
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int n = 0; n < perModifier; ++n)
                for (xcb_keycode_t code : numLock)
                    if (codes[modifier * perModifier + n] == code)
                        return static_cast<uint16_t>(1u << modifier);
    }
    return XCB_MOD_MASK_2;
}

} // namespace

TQtGrabbedKeys::TQtGrabbedKeys(xcb_connection_t* connection) : FConnection(connection) {
    // The display Qt opened: DISPLAY, as Qt reads it.
    const QByteArray display = qgetenv("DISPLAY");
    if (xcb_connection_t* own =
            xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
        xcb_connection_has_error(own) == 0) {
        FConnection = own;
        FOwnReadable =
            std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(own), QSocketNotifier::Read);
        QObject::connect(FOwnReadable.get(), &QSocketNotifier::activated, [this] { ReadOwn(); });
    } else {
        xcb_disconnect(own);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
    Grab();
    if (FOwnReadable)
        ReadOwn(); // the events read while the grabs' answers were awaited
}

void TQtGrabbedKeys::Grab() {
    xcb_connection_t* connection = FConnection;
    Taken.clear();
    const uint16_t numLock = NumLockMask(connection);
    FLockStates = {0, XCB_MOD_MASK_LOCK, numLock,
                   static_cast<uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
    for (const TKeyName& key : VolumeKeys) {
        const std::vector<xcb_keycode_t> codes = CodesOf(connection, key.Sym);
        if (codes.empty())
            continue; // a keyboard without the key
        // All grabs of a key are asked for, then their answers read: another client's grab
        // of any of them (BadAccess) leaves the key to it.
        std::vector<std::pair<xcb_keycode_t, xcb_void_cookie_t>> asked;
        for (xcb_keycode_t code : codes)
            for (uint16_t state : FLockStates)
                asked.emplace_back(code,
                                   xcb_grab_key_checked(connection, 1, FRoot, state, code,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool held = false;
        for (const auto& [code, cookie] : asked)
            if (TReply<xcb_generic_error_t> error(xcb_request_check(connection, cookie),
                                                  &std::free);
                error)
                held = true;
        if (held) {
            for (xcb_keycode_t code : codes)
                for (uint16_t state : FLockStates)
                    xcb_ungrab_key(connection, code, FRoot, state);
            if (std::find(FNamed.begin(), FNamed.end(), key.Key) == FNamed.end())
                std::fprintf(stderr,
                             "kestrelwave: the key %s is taken by another program; it is "
                             "left to it\n",
                             key.Name);
            FNamed.push_back(key.Key);
            Taken.push_back(key.Name);
            continue;
        }
        for (xcb_keycode_t code : codes)
            FGrabs.push_back({code, key.Key});
    }
    xcb_flush(connection);
}

void TQtGrabbedKeys::Release() {
    for (const TGrab& grab : FGrabs)
        for (uint16_t state : FLockStates)
            xcb_ungrab_key(FConnection, grab.Code, FRoot, state);
    FGrabs.clear();
    xcb_flush(FConnection);
}

TQtGrabbedKeys::~TQtGrabbedKeys() {
    if (!FOwnReadable) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        Release();
        return;
    }
    FOwnReadable.reset();
    // Closing the connection lets its grabs go.
    xcb_disconnect(FConnection);
}

void TQtGrabbedKeys::ReadOwn() {
    for (;;) {
        const TReply<xcb_generic_event_t> event(xcb_poll_for_event(FConnection), &std::free);
        if (!event)
            break;
        Take(event.get());
    }
    if (xcb_connection_has_error(FConnection) != 0)
        FOwnReadable->setEnabled(false); // the display is gone; Qt's own connection says so
}

bool TQtGrabbedKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    return type == "xcb_generic_event_t" && Take(static_cast<const xcb_generic_event_t*>(message));
}

bool TQtGrabbedKeys::Take(const xcb_generic_event_t* event) {
    if ((event->response_type & 0x7f) == XCB_MAPPING_NOTIFY) {
        // The keys may sit on other codes now, NumLock on another modifier.
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (mapping->request != XCB_MAPPING_POINTER) {
            Release();
            Grab();
        }
        return false;
    }
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (press->event != FRoot)
        return false;
    for (const TGrab& grab : FGrabs)
        if (grab.Code == press->detail) {
            // The press made the grab an active grab of the whole keyboard until the key is
            // let go: ended now, the keys typed while it is held go to the focused window, and
            // its release goes there too instead of waking this program.
            xcb_ungrab_keyboard(FConnection, XCB_CURRENT_TIME);
            xcb_flush(FConnection);
            if (OnKey)
                Guarded([&] { OnKey(grab.Key); });
            return true;
        }
    return false;
}

} // namespace qtui
