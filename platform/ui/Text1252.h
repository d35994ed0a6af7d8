// The 8-bit text of the Windows-1252 code page, where the indicator draws its characters:
// conversion from the program's UTF-8 and the locale's upper-casing.
#pragma once

#include <string>

namespace ui {

// Characters the code page lacks become '?'; invalid UTF-8 bytes as well.
std::string Utf8ToWindows1252(const std::string& text);
std::string Windows1252ToUtf8(const std::string& text);
// a to z and the accented small letters become their capitals (ß has none and stays).
std::string UpperCase1252(const std::string& text);

} // namespace ui
