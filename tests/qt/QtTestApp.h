// The one Qt application of the Qt tests, and a loop that waits for a condition.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

#include "platform/qt/QtApplication.h"

// Made by the tests' own entry for the whole run.
qtui::TQtApplication& QtTestApp();

// Runs the event loop until the condition holds or two seconds have passed.
inline bool ProcessUntil(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}
