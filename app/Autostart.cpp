// The autostart entry: a desktop entry in the user's autostart folder that starts the program.
#include "app/Autostart.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Exception.h"
#include "platform/XdgFolders.h"

std::string AutostartEntryPath() {
    const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    return (config.empty() ? std::string("./.config") : config) + "/autostart/kestrelwave.desktop";
}

bool AutostartEnabled() {
    std::error_code error;
    return std::filesystem::is_regular_file(AutostartEntryPath(), error);
}

std::string DesktopExecQuoted(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

void SetAutostart(bool enabled, const std::string& program) {
    const std::filesystem::path entry = AutostartEntryPath();
    std::error_code error;
    if (!enabled) {
        if (!std::filesystem::remove(entry, error) && error)
            throw Exception("Cannot remove " + entry.string() + ": " + error.message());
        return;
    }
    std::filesystem::create_directories(entry.parent_path(), error);
    std::ofstream file(entry, std::ios::trunc);
    file << "[Desktop Entry]\nType=Application\nName=Kestrelwave\n"
            "Comment=A small skinned volume control\n"
         << "Exec=" << DesktopExecQuoted(program) << "\nIcon=kestrelwave\nTerminal=false\n";
    file.close();
    if (!file)
        throw Exception("Cannot write " + entry.string() + ": " + std::strerror(errno));
}
