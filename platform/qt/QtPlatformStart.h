// What is settled before Qt's application is made: the platform, whole scale factors, and a
// display that cannot be opened, which ends the program with one line instead of Qt's abort.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <utility>
#include <vector>

namespace qtui {

// Makes every scale factor given to Qt whole (1.5 becomes 2, 1.25 stays 1), however it is given:
// QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, or the screen's own with any rounding policy.
void RoundScaleFactors();

// The display the application will open, as a person names it: the X display ":0", say.
std::string DisplayDescription(int argc, char** argv);

// While it lives, Qt's messages are kept, and a fatal one (the platform could not start) says
// that the display cannot be opened and ends the program with 1; at its end the kept messages
// are written as Qt would have written them.
class TPlatformStartGuard {
public:
    explicit TPlatformStartGuard(std::string display);
    ~TPlatformStartGuard();
    TPlatformStartGuard(const TPlatformStartGuard&) = delete;
    TPlatformStartGuard& operator=(const TPlatformStartGuard&) = delete;

private:
    QtMessageHandler FPrevious;
};

} // namespace qtui
