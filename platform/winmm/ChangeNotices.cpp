// Handles and merged change notifications of a mixer device.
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

void TChangeNotices::Queue(UINT message, DWORD id) {
    const TNotice notice{message, id};
    if (!FApplication) {
        Post(notice);
        return;
    }
    if (std::find(FPending.begin(), FPending.end(), notice) != FPending.end())
        return;
    FPending.push_back(notice);
    if (FPending.size() > 1)
        return;
    if (!FPoster)
        FPoster = FApplication->AllocateHWnd([this](ui::TMessage&) { PostPending(); });
    FPoster->Post(MM_MIXM_CONTROL_CHANGE, 0, 0);
}

void TChangeNotices::Post(const TNotice& notice) const {
    for (const auto& [handle, window] : FHandles)
        if (window)
            window->Post(notice.Message, handle, static_cast<ui::LPARAM>(notice.Id));
}

void TChangeNotices::PostPending() {
    std::vector<TNotice> pending;
    pending.swap(FPending);
    for (const TNotice& notice : pending)
        Post(notice);
}

} // namespace winmm
