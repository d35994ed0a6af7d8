// Timers of the event loop: while enabled, OnTimer runs every interval on the GUI thread.
#pragma once

#include <functional>

namespace ui {

class ITimer {
public:
    virtual ~ITimer() = default;
    // Changing the interval of a running timer starts its period again.
    virtual void SetInterval(unsigned milliseconds) = 0;
    virtual unsigned Interval() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;

    std::function<void()> OnTimer;
};

} // namespace ui
