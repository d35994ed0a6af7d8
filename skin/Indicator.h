// The indicator's text and the knobs' readouts, as free functions of their inputs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/Bitmap24.h"

constexpr int IndicatorPlaces = 13;

// The 13 bytes the indicator shows for a text: Windows-1252, upper case, cut or filled with
// spaces on the right.
std::string IndicatorText(const std::string& text);

// Draws the 13 places into `buffer` over a fill of the background colour; characters without a
// cell (below 32 or above 95) stay blank.
void DrawIndicatorGlyphs(gdi::TBitmap24& buffer, const gdi::TBitmap24& charset,
                         const std::string& places, gdi::TColor background);

// v div (range div 29) − 14; a range narrower than 29 reads as 0.
std::int32_t ToneDecibels(std::int32_t value, std::uint16_t min, std::uint16_t max);
// A value that reads as the decibels given, within the range.
std::int32_t ToneValueOfDecibels(std::int32_t decibels, std::uint16_t min, std::uint16_t max);
// "Treble 3 @B", of ToneDecibels.
std::string ToneReadout(const std::string& label, std::int32_t value, std::uint16_t min,
                        std::uint16_t max);
// The channels' mean as a percentage of the range; an empty range reads as 0.
std::int32_t VolumePercent(std::int32_t left, std::int32_t right, std::uint16_t min,
                           std::uint16_t max);
