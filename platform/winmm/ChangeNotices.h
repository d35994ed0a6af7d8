// The open handles of a device driver and the change notifications owed to them: each control
// queued once, and all queued within one turn of the event loop posted together as
// MM_MIXM_CONTROL_CHANGE to the callback window of every handle.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/winmm/mmsystem.h"

namespace winmm {

class TChangeNotices {
public:
    explicit TChangeNotices(ui::IApplication& application) : FApplication(application) {}

    // A new handle, posting to `window` (none: nullptr).
    HMIXER Open(ui::HWND window);
    // False when the handle is not open.
    bool Close(HMIXER handle);
    bool Known(HMIXEROBJ object) const;
    bool Empty() const { return FHandles.empty(); }

    void Notify(DWORD controlId);

private:
    void PostPending();

    ui::IApplication& FApplication;
    std::map<std::uintptr_t, ui::HWND> FHandles;
    std::uintptr_t FNextHandle = 0x2000;
    std::vector<DWORD> FPending;                 // controls to notify, each once
    std::unique_ptr<ui::IMessageWindow> FPoster; // posts the pending notifications
};

} // namespace winmm
