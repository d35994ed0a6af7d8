// Running the applet's handlers from Qt's event loop: an error that escapes a handler goes to
// the standard error box, as the framework's own event loop reports it, and the program goes on.
#pragma once

#include <functional>

#include "platform/ui/Application.h"

namespace qtui {

// The application whose error box reports what escapes; set while it exists.
void SetReportingApplication(ui::IApplication* application);
void Guarded(const std::function<void()>& handler);

} // namespace qtui
