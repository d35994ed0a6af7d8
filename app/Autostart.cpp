// The autostart entry: a desktop entry in the user's autostart folder that starts the program.
#include "app/Autostart.h"
#include "platform/Translate.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Exception.h"
#include "platform/Utf8.h"
#include "platform/XdgFolders.h"

// Keeps the autostart setting as the mere presence of one file: the query looks for it, and
// switching writes or removes it at the same path. Nothing is cached, so a change made outside the
// program shows at the next call. The program's path is quoted before the file is opened, so a
// refused path leaves an earlier entry as it was. With no configuration folder known, the path is
// relative to the working directory.
std::string AutostartEntryPath() {
    const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    return (config.empty() ? std::string("./.config") : config) + "/autostart/kestrelwave.desktop";
}

bool AutostartEnabled() {
    // With an error code passed in, a folder that cannot be read gives false and no exception. The
    // file's content is not looked at.
    std::error_code error;
    return std::filesystem::is_regular_file(AutostartEntryPath(), error);
}

std::string DesktopExecQuoted(const std::string& path) {
    const auto refuse = [&](const std::string& why) {
        throw Exception(TrArg(why, {path}));
    };
    if (!IsUtf8(path))
        refuse(Tr("Messages", "Cannot start %1 with the desktop: its path is not UTF-8, which a "
                              "desktop entry cannot hold"));
    std::string quoted = "\"";
    for (const char c : path) {
        // Plain char may be signed, and the bytes of a non-ASCII letter would then be negative and
        // count as control characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n' && c != '\t' && c != '\r') || byte == 0x7f)
            refuse(Tr("Messages", "Cannot start %1 with the desktop: its path has a control "
                                  "character, which a desktop entry cannot hold"));
        // Inside the quotes of Exec these four take a backslash; then every value of the file
        // spells its backslashes, line breaks and tabs as escapes.
        const std::string argument =
            c == '"' || c == '`' || c == '$' || c == '\\' ? std::string{'\\', c} : std::string{c};
        // The second round of escaping works on the result of the first: a dollar sign ends up as
        // two backslashes and the sign, a single backslash as four.
        for (const char a : argument)
            switch (a) {
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                quoted += a;
            }
        // A percent sign starts a field code in Exec, so a literal one is doubled: "50%" becomes
        // "50%%".
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

void SetAutostart(bool enabled, const std::string& program) {
    const std::filesystem::path entry = AutostartEntryPath();
    std::error_code error;
    if (!enabled) {
        // Removing an entry that is not there returns false without an error and counts as done,
        // so both conditions are needed.
        if (!std::filesystem::remove(entry, error) && error)
            throw Exception(
                TrArg(Tr("Messages", "Cannot remove %1: %2"), {entry.string(), error.message()}));
        return;
    }
    // A path the entry cannot hold is refused before anything is written.
    const std::string exec = DesktopExecQuoted(program);
    // A failure here is not reported at once: the file then cannot be opened, and the check after
    // writing raises the exception.
    std::filesystem::create_directories(entry.parent_path(), error);
    std::ofstream file(entry, std::ios::trunc);
    file << "[Desktop Entry]\nType=Application\nName=Kestrelwave\n"
            "Comment=A small skinned volume control\n"
         << "Exec=" << exec << "\nIcon=kestrelwave\nTerminal=false\n";
    // Closing flushes what is still buffered, so a write that fails only then, as on a full disk,
    // is seen by the check below.
    file.close();
    if (!file)
        throw Exception(
            TrArg(Tr("Messages", "Cannot write %1: %2"), {entry.string(), std::strerror(errno)}));
}
