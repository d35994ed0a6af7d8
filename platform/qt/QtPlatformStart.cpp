// The start of Qt's platform, made safe for a program a person starts from a menu or a shell.
#include "platform/qt/QtPlatformStart.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/Warnings.h"

namespace qtui {

namespace {

// A factor as the whole one nearest, never below 1; what is no number stays as it is.
std::string WholeFactor(const std::string& text) {
    char* end = nullptr;
    // strtod leaves `end` at the start when it read nothing and before any trailing text, so "abc"
    // and "1.5x" both come back unchanged.
    const double factor = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(factor) || factor <= 0)
        return text;
    // lround takes halves away from zero: 1.5 gives 2 and 1.25 gives 1; 0.3 gives 0, which max
    // lifts to 1.
    return std::to_string(std::max(1L, std::lround(factor)));
}

// "1.5", "1.5;2" or "DP-1=1.5;HDMI-1=2": each factor made whole, the screen names kept.
std::string WholeScreenFactors(const std::string& list) {
    std::string result;
    std::size_t start = 0;
    // With `<=` the empty entry after a last semicolon is still visited, so "1.5;" becomes "2;"
    // and keeps its number of entries.
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(start, end - start);
        const std::size_t equals = entry.rfind('=');
        // The test of `start` keeps the semicolon when the entries before it were empty: ";2"
        // stays ";2".
        if (!result.empty() || start > 0)
            result += ';';
        result += equals == std::string::npos
                      ? WholeFactor(entry)
                      : entry.substr(0, equals + 1) + WholeFactor(entry.substr(equals + 1));
        start = end + 1;
    }
    return result;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A Qt message handler is a plain function without a context, so the guard and KeepStartMessage
// share these two variables. They serve one guard at a time.
std::string startDisplay;
std::vector<std::pair<QtMsgType, QString>> startMessages;

void KeepStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        StandardError().Warn("cannot open " + startDisplay);
        // Ends at once: Qt would abort if the handler returned. No destructors run, so the
        // messages kept so far are not written.
        std::_Exit(1);
    }
    startMessages.emplace_back(type, text);
}

} // namespace

// Must run before the application object is made, since Qt reads these variables as it starts.
// Variables that are unset or empty are left alone.
void RoundScaleFactors() {
    if (const std::string factor = Environment("QT_SCALE_FACTOR"); !factor.empty())
        ::setenv("QT_SCALE_FACTOR", WholeFactor(factor).c_str(), 1);
    if (const std::string factors = Environment("QT_SCREEN_SCALE_FACTORS"); !factors.empty())
        ::setenv("QT_SCREEN_SCALE_FACTORS", WholeScreenFactors(factors).c_str(), 1);
    // The environment's policy would win over the application's.
    ::setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "Round", 1);
}

std::string DisplayDescription(int argc, char** argv) {
    std::string platform = Environment("QT_QPA_PLATFORM"), display = Environment("DISPLAY");
    // Starts from the environment's values and lets the command line override them; the last of
    // repeated options wins. The loop stops one short of the end because an option needs a value
    // after it.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform")
            platform = argv[i + 1];
        else if (argument == "-display" || argument == "--display")
            display = argv[i + 1];
    }
    // Compared as a prefix, so that variants such as "wayland-egl" count too.
    if (platform.rfind("wayland", 0) == 0) {
        const std::string wayland = Environment("WAYLAND_DISPLAY");
        return "the Wayland display \"" + (wayland.empty() ? "wayland-0" : wayland) + "\"";
    }
    if (platform.empty() || platform.rfind("xcb", 0) == 0)
        return "the X display \"" + display + "\"";
    return "the display of the \"" + platform + "\" platform";
}

TPlatformStartGuard::TPlatformStartGuard(std::string display) {
    // Set before the handler is installed, which may need the name for its very first message.
    startDisplay = std::move(display);
    startMessages.clear();
    FPrevious = qInstallMessageHandler(KeepStartMessage);
}

TPlatformStartGuard::~TPlatformStartGuard() {
    // The previous handler goes back first: otherwise qt_message_output would call
    // KeepStartMessage, which appends to the very list being walked here.
    qInstallMessageHandler(FPrevious);
    for (const auto& [type, text] : startMessages)
        qt_message_output(type, QMessageLogContext(), text);
    startMessages.clear();
}

} // namespace qtui
