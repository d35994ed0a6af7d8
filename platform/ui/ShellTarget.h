// What opening a file name the way a desktop shell does comes to on Linux: a program to start
// without a shell, a document or folder or address for the desktop's opener, or a failure with
// its Windows-style result code.
#pragma once

#include <string>
#include <vector>

namespace ui {

enum class TShellKind { Program, Document, Address, Failure };

struct TShellTarget {
    TShellKind Kind = TShellKind::Failure;
    std::string Path;                   // the program, document or address
    std::vector<std::string> Arguments; // for a program
    int Error = 0;                      // for a failure: 2, 3 or 5
};

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;
constexpr int ShellSucceeded = 42;

// The whole text is one file name, never split into a command line. A name with a slash is a
// path; one without is looked for among the folders of `searchPath` (as $PATH lists them); an
// address such as https://... or mailto:... goes to the opener. The classic "SNDVOL32.EXE" (in
// any case) and an empty name, where no program has that name, stand for the desktop's own
// mixer: the first installed of DesktopMixers. Any other name that is no program on the search
// path is not found.
TShellTarget ResolveShellTarget(const std::string& file, const std::string& searchPath);
// Whether the name stands for the desktop's own mixer: the shipped default, or none.
bool StandsForDesktopMixer(const std::string& file);

// What a name without a program is tried as, in order, for a message that says so.
inline const char* const DesktopMixers =
    "pavucontrol, pavucontrol-qt, pwvucontrol, alsamixer in x-terminal-emulator";

} // namespace ui
