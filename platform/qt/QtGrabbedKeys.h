// The volume keys on X: passive grabs on the root window, one for each state of the lock
// modifiers, so that NumLock or CapsLock being on does not lose them; taken again on the new
// key codes whenever the keyboard's mapping changes (setxkbmap, another keyboard).
#pragma once

#include <QAbstractNativeEventFilter>
#include <vector>
#include <xcb/xcb.h>

#include "platform/ui/VolumeKeys.h"

namespace qtui {

class TQtGrabbedKeys : public QAbstractNativeEventFilter, public ui::IVolumeKeys {
public:
    // Grabs every key that no other client holds; one that another holds is named once on
    // standard error and left to it.
    explicit TQtGrabbedKeys(xcb_connection_t* connection);
    ~TQtGrabbedKeys() override;

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    // Grabs the keys on the codes the mapping gives them now, and lets them all go.
    void Grab();
    void Release();

    struct TGrab {
        xcb_keycode_t Code;
        ui::TVolumeKey Key;
    };
    xcb_connection_t* FConnection;
    xcb_window_t FRoot;
    std::vector<uint16_t> FLockStates; // the lock modifiers' combinations, none first
    std::vector<TGrab> FGrabs;
    std::vector<ui::TVolumeKey> FNamed; // the keys said to be another program's, once each
};

} // namespace qtui
