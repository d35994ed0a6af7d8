// Raising a window on Wayland with the token a tray host hands over (xdg-activation): the
// compositor gives the focus to a window raised with a token from the user's own click, where it
// would refuse a program that asks on its own.
#pragma once

#include <QString>

class QWidget;

namespace qtui {

// Keeps the token for the next raise; a later one replaces it.
void TakeActivationToken(const QString& token);
// Raises the window with the token kept, once the compositor shows the window, and forgets the
// token. Without one, or off Wayland, nothing is done.
void ActivateWithToken(QWidget& window);

} // namespace qtui
