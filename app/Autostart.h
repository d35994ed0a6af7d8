// Starting the applet with the desktop: an autostart entry of the XDG desktop, written or
// removed by the popup menu's "Start with the desktop".
#pragma once

#include <string>
#include <vector>

// $XDG_CONFIG_HOME/autostart/kestrelwave.desktop, or ~/.config/autostart/kestrelwave.desktop.
std::string AutostartEntryPath();
bool AutostartEnabled();
// Writes the entry, starting the program at its path with the arguments given, or removes it;
// raises Exception naming the file when that fails. The entry is written as a file of its own
// that then takes the entry's name, never through a link that stands there.
void SetAutostart(bool enabled, const std::string& program,
                  const std::vector<std::string>& arguments = {});
// A path as the Exec key of a desktop entry takes it: quoted, its reserved characters escaped
// for the quotes and then for the value. Raises Exception for a path no entry can hold (one
// that is no UTF-8, or has a control character other than a line break or tab).
std::string DesktopExecQuoted(const std::string& path);
