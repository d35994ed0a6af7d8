// The four tray icons and their muted forms, 16 x 16 each.
#pragma once

#include "platform/gdi/ImageList.h"

namespace artwork {

// Fills both lists (sized 16 x 16) with icons 0 to 3: normal ones, and the same marked as muted.
void AddTrayIcons(gdi::TImageList& original, gdi::TImageList& muted);

} // namespace artwork
