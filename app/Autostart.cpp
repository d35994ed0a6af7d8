// The autostart entry: a desktop entry in the user's autostart folder that starts the program.
#include "app/Autostart.h"
#include "platform/Translate.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exception.h"
#include "platform/Utf8.h"
#include "platform/XdgFolders.h"

// Keeps the program's start with the desktop as one file, whose presence is the whole state: no
// setting is stored beside it. Turning it on builds the complete text first, each word of the
// command passing through DesktopExecQuoted, then writes a temporary file and renames it into
// place, so a reader finds the old entry or the new one, never half of one. Turning it off removes
// the file. Failures of either are raised as Exception with the path in the message.
std::string AutostartEntryPath() {
    const std::string config = XdgFolder("XDG_CONFIG_HOME", ".config");
    return (config.empty() ? std::string("./.config") : config) + "/autostart/kestrelwave.desktop";
}

// The error code keeps a missing folder or a denied one from throwing; both read as not enabled. A
// link that leads to a regular file counts as enabled.
bool AutostartEnabled() {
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
        const auto byte = static_cast<unsigned char>(c);
        // The test uses the unsigned byte: where char is signed, a UTF-8 byte such as 0xC3 would
        // be negative and be taken for a control character.
        if ((byte < 0x20 && c != '\n' && c != '\t' && c != '\r') || byte == 0x7f)
            refuse(Tr("Messages", "Cannot start %1 with the desktop: its path has a control "
                                  "character, which a desktop entry cannot hold"));
        // Inside the quotes of Exec these four take a backslash; then every value of the file
        // spells its backslashes, line breaks and tabs as escapes.
        const std::string argument =
            c == '"' || c == '`' || c == '$' || c == '\\' ? std::string{'\\', c} : std::string{c};
        // A dollar sign becomes \$ for the quotes and \\$ in the file; one backslash becomes two
        // and then four.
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
        // A percent sign begins a field code in Exec, so a literal one is doubled: "50%" is
        // written "50%%".
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

void SetAutostart(bool enabled, const std::string& program,
                  const std::vector<std::string>& arguments) {
    const std::filesystem::path entry = AutostartEntryPath();
    std::error_code error;
    if (!enabled) {
        // An entry that is already gone is no failure: remove then returns false with no error
        // set.
        if (!std::filesystem::remove(entry, error) && error)
            throw Exception(
                TrArg(Tr("Messages", "Cannot remove %1: %2"), {entry.string(), error.message()}));
        return;
    }
    // A path the entry cannot hold is refused before anything is written.
    std::string exec = DesktopExecQuoted(program);
    for (const std::string& argument : arguments)
        exec += " " + DesktopExecQuoted(argument);
    const std::string text = "[Desktop Entry]\nType=Application\nName=Kestrelwave\n"
                             "Comment=A small skinned volume control\nExec=" +
                             exec + "\nIcon=kestrelwave\nTerminal=false\n";
    // A failure here is not reported at once; without the folder mkstemp fails, and that error is
    // raised below.
    std::filesystem::create_directories(entry.parent_path(), error);
    // The temporary file lies in the entry's own folder because a rename cannot cross file
    // systems. mkstemp replaces the six X's in this string, which then names the file.
    std::string temp = entry.parent_path().string() + "/.kestrelwave.desktop.XXXXXX";
    const int fd = ::mkstemp(temp.data());
    std::size_t done = 0;
    // mkstemp makes the file readable by its owner alone; the mode is widened to that of an
    // ordinary file.
    bool written = fd >= 0 && ::fchmod(fd, 0644) == 0;
    // A write may take only part of the text, so the loop goes on from done. An interrupted write
    // is tried again, and any other result without progress ends the loop as failed.
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        written = n > 0 || (n < 0 && errno == EINTR);
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    // The data is forced to disk before the rename, so that a crash does not leave the entry's
    // name on an empty file.
    written = written && ::fsync(fd) == 0;
    const int failure = errno;
    if (fd >= 0 && ::close(fd) != 0 && written)
        written = false;
    // The rename replaces whatever stands at the name, a link too, and writes through none.
    if (written && std::rename(temp.c_str(), entry.c_str()) == 0)
        return;
    const int cause = written ? errno : failure;
    if (fd >= 0)
        ::unlink(temp.c_str());
    throw Exception(
        TrArg(Tr("Messages", "Cannot write %1: %2"), {entry.string(), std::strerror(cause)}));
}
