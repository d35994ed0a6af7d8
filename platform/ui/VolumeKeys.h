// The keyboard's volume keys, taken for the whole desktop: they reach the applet whichever
// window has the focus, for as long as the object lives.
#pragma once

#include <functional>

namespace ui {

enum class TVolumeKey { Raise, Lower, Mute, MicMute };

class IVolumeKeys {
public:
    virtual ~IVolumeKeys() = default;

    std::function<void(TVolumeKey)> OnKey;
};

} // namespace ui
