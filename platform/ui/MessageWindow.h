// Hidden windows that receive posted and sent messages, the way a mixer driver reports changes.
#pragma once

#include <cstdint>
#include <functional>

namespace ui {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// The window procedure of a message window.
using TWndMethod = std::function<void(TMessage&)>;

// A window without a face. Post queues the message for the event loop, which hands it to the
// window procedure later; Send calls the procedure at once. Messages still queued when the window
// is destroyed are dropped.
class IMessageWindow {
public:
    virtual ~IMessageWindow() = default;
    virtual void Post(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

using HWND = IMessageWindow*;

} // namespace ui
