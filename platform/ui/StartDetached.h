// Starting a program of its own, without a shell, and not as a child that must be waited for.
#pragma once

#include <string>
#include <vector>

namespace ui {

// Runs the program with the arguments, its path and arguments passed as the bytes they are
// (a file name need not be UTF-8). Answers whether it was started.
bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);

} // namespace ui
