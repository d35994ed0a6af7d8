// The open handles of a mixer device and the change notifications owed to them: each control or
// line queued once, and all queued within one turn of the event loop posted together as
// MM_MIXM_CONTROL_CHANGE or MM_MIXM_LINE_CHANGE to the callback window of every handle. Without
// an application each is posted at once.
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
    explicit TChangeNotices(ui::IApplication* application) : FApplication(application) {}

    // A new handle, posting to `window` (none: nullptr).
    HMIXER Open(ui::HWND window);
    // False when the handle is not open.
    bool Close(HMIXER handle);
    bool Known(HMIXEROBJ object) const;
    bool Empty() const { return FHandles.empty(); }
    std::size_t Count() const { return FHandles.size(); }

    void Notify(DWORD controlId) { Queue(MM_MIXM_CONTROL_CHANGE, controlId); }
    void NotifyLine(DWORD lineId) { Queue(MM_MIXM_LINE_CHANGE, lineId); }

private:
    struct TNotice {
        UINT Message;
        DWORD Id;
        bool operator==(const TNotice&) const = default;
    };

    void Queue(UINT message, DWORD id);
    void Post(const TNotice& notice) const;
    void PostPending();

    ui::IApplication* FApplication;
    std::map<std::uintptr_t, ui::HWND> FHandles;
    std::uintptr_t FNextHandle = 0x2000;
    std::vector<TNotice> FPending;               // each once
    std::unique_ptr<ui::IMessageWindow> FPoster; // posts the pending notifications
};

} // namespace winmm
