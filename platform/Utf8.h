// Well-formed UTF-8, as the settings file and the desktop's files require it.
#pragma once

#include <cstddef>
#include <string>

// The length of the well-formed UTF-8 sequence at text[i], or 0 where the byte starts none
// (overlong forms, surrogates and code points beyond U+10FFFF are not well formed).
std::size_t Utf8Length(const std::string& text, std::size_t i, unsigned& code);

bool IsUtf8(const std::string& text);
