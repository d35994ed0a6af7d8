// The keyboard's volume keys, taken for the whole desktop: they reach the applet whichever
// window has the focus, for as long as the object lives.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

enum class TVolumeKey { Raise, Lower, Mute, MicMute };

class IVolumeKeys {
public:
    virtual ~IVolumeKeys() = default;

    std::function<void(TVolumeKey)> OnKey;
    // The keys another program holds, by name, which are left to it.
    std::vector<std::string> Taken;
    // Whether the desktop lets a program have its keys at all: a Wayland desktop without the
    // global-shortcuts portal does not, and only the compositor's own bindings reach them.
    bool Offered = true;
};

} // namespace ui
