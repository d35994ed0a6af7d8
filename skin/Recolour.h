// Recolouring: templates into working images by a role colour, the level ramp, the generated
// dial and tone bar with their dimmed forms, and the colours of the character set.
#pragma once

#include <array>

#include "platform/gdi/Bitmap24.h"

// Every channel of every pixel becomes template × (colour channel / 192), rounded to the even
// neighbour on halves and limited to 255: grey 192 becomes the colour itself.
void Colorize(const gdi::TBitmap24& pre, gdi::TBitmap24& working, gdi::TColor color);

// The 65 colours from high (0) over mid (32) to low (64).
std::array<gdi::TColor, 65> LevelRamp(gdi::TColor high, gdi::TColor mid, gdi::TColor low);

// The dial, 65 circles one pixel apart from high at the top to low at the bottom with a dark and
// a light line down the middle, and the tone bar rising from low at the left to high at the
// right.
void BuildVolumeImage(gdi::TBitmap24& volume, gdi::TBitmap24& tone, gdi::TColor high,
                      gdi::TColor mid, gdi::TColor low);

// (v div 4) × 3 for every channel: the dial in place, the tone bar into its muted copy.
void BuildMutedImages(gdi::TBitmap24& volume, const gdi::TBitmap24& tone,
                      gdi::TBitmap24& toneMuted);

// The ink (template pixels whose blue byte is 0) or the background (all others) of the
// character set.
void SetCharsetForeground(const gdi::TBitmap24& pre, gdi::TBitmap24& charset, gdi::TColor color);
void SetCharsetBackground(const gdi::TBitmap24& pre, gdi::TBitmap24& charset, gdi::TColor color);
