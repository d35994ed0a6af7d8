// The colour scheme file: one record of 292 bytes, the name's length, 255 bytes of name in
// Windows-1252 and nine colours, little-endian, in the file's own order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gdi/Rect.h"

constexpr std::size_t SchemeRecordSize = 292;
using TSchemeBuffer = std::array<std::uint8_t, SchemeRecordSize>;

// The colours in the order the file keeps them.
enum TSchemeColour {
    scBkg,
    scCaption,
    scPresets,
    scSlider,
    scHigh,
    scMid,
    scLow,
    scIndicatorBkg,
    scIndicatorFrg,
};

struct TScheme {
    std::string Name; // Windows-1252, at most 255 bytes once encoded
    std::array<gdi::TColor, 9> Colours{};
};

// Writes the scheme into the buffer: the name cut to 255 bytes; the bytes after the name keep
// what the buffer held.
void EncodeScheme(const TScheme& scheme, TSchemeBuffer& buffer);
TScheme DecodeScheme(const TSchemeBuffer& buffer);
