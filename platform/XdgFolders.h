// The user's folders by the XDG base directory rules: a variable's absolute path, else a folder
// below the home folder, which is $HOME or the password database's.
#pragma once

#include <string>

// $HOME, else the password database's home folder; empty when neither names one.
std::string HomeFolder();
// The variable's value when it is an absolute path, else the home folder with `belowHome`
// (".config", ".local/share"); empty when there is no home folder either.
std::string XdgFolder(const char* variable, const std::string& belowHome);
