// The error box for escaped errors, with standard error as the last resort.
#include "platform/qt/QtGuard.h"

#include "platform/Warnings.h"

namespace qtui {
namespace {
ui::IApplication* reporting = nullptr;
}

void SetReportingApplication(ui::IApplication* application) {
    reporting = application;
}

void Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        if (reporting)
            reporting->HandleException(error);
        else
            StandardError().Warn(error.what());
    }
}

} // namespace qtui
