// Timers of the Qt event loop.
#pragma once

#include <QTimer>

#include "platform/ui/Timer.h"

namespace qtui {

// Wraps a QTimer whose running state Update derives from the interval and the enabled flag
// together, so the setters may come in either order.
class TQtTimer : public ui::ITimer {
public:
    TQtTimer();
    void SetInterval(unsigned milliseconds) override;
    unsigned Interval() const override { return FInterval; }
    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return FEnabled; }

private:
    void Update();

    QTimer FTimer;
    unsigned FInterval = 1000;
    bool FEnabled = false;
};

} // namespace qtui
