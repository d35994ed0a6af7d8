// Whether a window has an entry of its own in the task list and the pager: a window whose
// icon sits in a notification area is found there and needs none.
#pragma once

#include <QWidget>

namespace qtui {

// Sets or clears _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER: through the window
// manager while the window is mapped, on the window itself before it maps (from its show event,
// as the manager drops the state of a window it withdraws). Nothing on a window system without
// them.
void SkipTaskList(QWidget& window, bool skip);

} // namespace qtui
