// Resolving a shell file name against the file system and the search path.
#include "platform/ui/ShellTarget.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

namespace ui {
namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The S_ISREG test matters because access with X_OK also succeeds on a folder that may be entered,
// and such a folder must not be taken for a program.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Walks the colon-separated folders from left to right and stops at the first hit, so an earlier
// folder wins. An empty entry means the current folder: "/bin::/opt" looks in "/bin", then ".",
// then "/opt". Finding nothing gives an empty string.
std::string FindProgram(const std::string& name, const std::string& searchPath) {
    for (std::size_t start = 0; start < searchPath.size();) {
        // The min turns "no further colon" into the end of the text, so the last folder is taken
        // whole and the next start lies past the end, which stops the loop.
        const std::size_t colon = std::min(searchPath.find(':', start), searchPath.size());
        const std::string folder = searchPath.substr(start, colon - start);
        start = colon + 1;
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

// "https:", "mailto:", "file:": a scheme of two or more letters before the first colon.
bool IsAddress(const std::string& file) {
    const auto colon = file.find(':');
    // A single letter before the colon is no scheme: "x:1" has its colon at 1 and is refused,
    // "file:x" has it at 4 and passes.
    if (colon == std::string::npos || colon < 2)
        return false;
    return std::all_of(file.begin(), file.begin() + colon,
                       [](unsigned char c) {
                           return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                       }) &&
           std::isalpha(static_cast<unsigned char>(file[0]));
}

TShellTarget Failure(int error) {
    return {TShellKind::Failure, {}, {}, error};
}

// Each mixer is looked for in every folder before the next one is tried, so the order of the names
// counts for more than the order of the folders.
TShellTarget DesktopMixer(const std::string& searchPath) {
    for (const char* mixer : {"pavucontrol", "pavucontrol-qt", "pwvucontrol"})
        if (std::string path = FindProgram(mixer, searchPath); !path.empty())
            return {TShellKind::Program, path, {}, 0};
    const std::string terminal = FindProgram("x-terminal-emulator", searchPath);
    const std::string alsamixer = FindProgram("alsamixer", searchPath);
    // alsamixer needs a terminal to run in, so both must be found; the terminal is then the
    // program and alsamixer's path an argument to it.
    if (!terminal.empty() && !alsamixer.empty())
        return {TShellKind::Program, terminal, {"-e", alsamixer}, 0};
    return Failure(SE_ERR_FNF);
}

} // namespace

bool StandsForDesktopMixer(const std::string& file) {
    static const std::string classic = "SNDVOL32.EXE";
    // The sizes are compared first because std::equal reads as many characters of the classic name
    // as the file has.
    return file.empty() ||
           (file.size() == classic.size() &&
            std::equal(file.begin(), file.end(), classic.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == b;
            }));
}

TShellTarget ResolveShellTarget(const std::string& file, const std::string& searchPath) {
    if (file.find('/') == std::string::npos) {
        if (IsAddress(file))
            return {TShellKind::Address, file, {}, 0};
        const std::string program = file.empty() ? "" : FindProgram(file, searchPath);
        if (!program.empty())
            return {TShellKind::Program, program, {}, 0};
        // A name the user typed is that program, which is not there.
        return StandsForDesktopMixer(file) ? DesktopMixer(searchPath) : Failure(SE_ERR_FNF);
    }
    if (IsAddress(file) && file.find(':') < file.find('/'))
        return {TShellKind::Address, file, {}, 0};
    const auto slash = file.rfind('/');
    // For "/mixer" the part before the slash is empty, so the root is named outright. The folder
    // is checked before the file to tell the two errors apart: a missing folder gives 3, a missing
    // file in an existing folder gives 2.
    const std::string folder = slash == 0 ? "/" : file.substr(0, slash);
    if (!IsFolder(folder))
        return Failure(SE_ERR_PNF);
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return Failure(SE_ERR_FNF);
    if (S_ISDIR(info.st_mode))
        return {TShellKind::Document, file, {}, 0};
    // Execution is tested before reading, so a program that may be run but not read is still
    // started.
    if (IsExecutableFile(file))
        return {TShellKind::Program, file, {}, 0};
    if (::access(file.c_str(), R_OK) != 0)
        return Failure(SE_ERR_ACCESSDENIED);
    return {TShellKind::Document, file, {}, 0};
}

} // namespace ui
