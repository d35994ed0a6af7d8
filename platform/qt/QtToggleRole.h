// The role of a button that stays pressed until pressed again. Qt 6.4's AT-SPI bridge has none:
// a checkable button goes to screen readers as a push button with a check.
#pragma once

#include <QAccessible>

namespace qtui {

// The first user role, which the bridge's table of roles then gives as a toggle button: put in
// that table when asked for; a push button's where Qt has no AT-SPI bridge.
QAccessible::Role ToggleButtonRole();

} // namespace qtui
