// The volume keys on X: passive grabs on the root window, one for each state of the lock
// modifiers, so that NumLock or CapsLock being on does not lose them; taken again on the new
// key codes whenever the keyboard's mapping changes (setxkbmap, another keyboard). The grabs
// are held on an X connection of their own, read on the application's thread: a press then
// wakes only that thread, not Qt's X event thread as well.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QSocketNotifier>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

#include "platform/ui/VolumeKeys.h"

namespace qtui {

class TQtGrabbedKeys : public QAbstractNativeEventFilter, public ui::IVolumeKeys {
public:
    // Grabs every key that no other client holds; one that another holds is named once on
    // standard error and left to it. The grabs are made on a connection of their own to the
    // display, or on the one given where that cannot be opened.
    explicit TQtGrabbedKeys(xcb_connection_t* connection);
    ~TQtGrabbedKeys() override;

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // Takes an event of the grabs' connection; true when it was a grabbed key's press.
    bool Take(const xcb_generic_event_t* event);
    // The events that the connection of its own has read.
    void ReadOwn();
    // Grabs the keys on the codes the mapping gives them now, and lets them all go.
    void Grab();
    void Release();

    struct TGrab {
        xcb_keycode_t Code;
        ui::TVolumeKey Key;
    };
    // Set while the grabs are on a connection of their own, which FConnection then is.
    std::unique_ptr<QSocketNotifier> FOwnReadable;
    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    std::vector<uint16_t> FLockStates; // the lock modifiers' combinations, none first
    std::vector<TGrab> FGrabs;
    std::vector<ui::TVolumeKey> FNamed; // the keys said to be another program's, once each
};

} // namespace qtui
