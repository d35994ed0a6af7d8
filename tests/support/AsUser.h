// Runs a check without the rights of root, as a user of the applet has them: as root, the folder
// is handed to the unprivileged user "nobody" and the check runs in a child process as that user.
#pragma once

#include <functional>
#include <string>

// The check answers an empty text when it holds, and otherwise what went wrong.
std::string RunWithoutRootRights(const std::string& folder,
                                 const std::function<std::string()>& check);
