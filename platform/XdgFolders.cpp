// The home folder and the XDG base folders.
#include "platform/XdgFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // The record belongs to the C library and a later lookup may overwrite it; returning a string
    // copies the folder out.
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && *user->pw_dir)
        return user->pw_dir;
    return {};
}

std::string XdgFolder(const char* variable, const std::string& belowHome) {
    // A relative value is ignored, as if the variable were not set.
    if (const char* value = std::getenv(variable); value && *value == '/')
        return value;
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/" + belowHome;
}
