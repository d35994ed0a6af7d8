// Popup menus shown by Qt from the applet's plain menu objects.
#pragma once

#include <QMenu>

#include "platform/ui/Menu.h"

namespace qtui {

// Fills `menu` with the items' current captions and states; choosing one runs its handler.
void FillMenu(QMenu& menu, ui::TPopupMenu& popup);

} // namespace qtui
