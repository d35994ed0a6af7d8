// Handles and merged change notifications of a device driver.
#include "platform/winmm/ChangeNotices.h"

#include <algorithm>

namespace winmm {

HMIXER TChangeNotices::Open(ui::HWND window) {
    const std::uintptr_t handle = FNextHandle++;
    FHandles[handle] = window;
    return reinterpret_cast<HMIXER>(handle);
}

bool TChangeNotices::Close(HMIXER handle) {
    return FHandles.erase(reinterpret_cast<std::uintptr_t>(handle)) != 0;
}

bool TChangeNotices::Known(HMIXEROBJ object) const {
    // Only an open handle reaches the device: a closed or null one must not be taken for
    // device 0, or a component whose activation failed would write through it.
    return FHandles.count(reinterpret_cast<std::uintptr_t>(object)) != 0;
}

void TChangeNotices::Notify(DWORD controlId) {
    if (std::find(FPending.begin(), FPending.end(), controlId) != FPending.end())
        return;
    FPending.push_back(controlId);
    if (FPending.size() > 1)
        return;
    if (!FPoster)
        FPoster = FApplication.AllocateHWnd([this](ui::TMessage&) { PostPending(); });
    FPoster->Post(MM_MIXM_CONTROL_CHANGE, 0, 0);
}

void TChangeNotices::PostPending() {
    std::vector<DWORD> pending;
    pending.swap(FPending);
    for (DWORD controlId : pending)
        for (const auto& [handle, window] : FHandles)
            if (window)
                window->Post(MM_MIXM_CONTROL_CHANGE, handle, static_cast<ui::LPARAM>(controlId));
}

} // namespace winmm
