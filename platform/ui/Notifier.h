// The desktop's notifications: a short message with a level, shown for a moment by the
// desktop, each one taking the place of the one before.
#pragma once

#include <string>

namespace ui {

class INotifier {
public:
    virtual ~INotifier() = default;
    // Shows the text with a level from 0 to 100 (none below 0); it never waits for the desktop,
    // and a desktop without notifications shows nothing.
    virtual void Notify(const std::string& summary, const std::string& body, int level) = 0;
};

} // namespace ui
