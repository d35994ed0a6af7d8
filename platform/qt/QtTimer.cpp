// A QTimer that runs while enabled with a nonzero interval, as a window timer does.
#include "platform/qt/QtTimer.h"

#include "platform/qt/QtGuard.h"

namespace qtui {

TQtTimer::TQtTimer() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
        if (OnTimer)
            Guarded(OnTimer);
    });
}

void TQtTimer::Update() {
    if (FEnabled && FInterval > 0)
        FTimer.start(static_cast<int>(FInterval));
    else
        FTimer.stop();
}

void TQtTimer::SetInterval(unsigned milliseconds) {
    FInterval = milliseconds;
    Update();
}

void TQtTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Update();
}

} // namespace qtui
