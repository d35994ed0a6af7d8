// Building a QMenu from the items at the moment it opens.
#include "platform/qt/QtMenu.h"

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtModal.h"

namespace qtui {

void FillMenu(QMenu& menu, ui::TPopupMenu& popup) {
    if (popup.OnPopup)
        Guarded(popup.OnPopup);
    menu.clear();
    for (ui::TMenuItem* item : popup.Items) {
        if (item->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Shown(item->Caption, 60));
        action->setEnabled(item->Enabled);
        action->setCheckable(item->Checkable);
        action->setChecked(item->Checked);
        action->setObjectName(QString::fromStdString(item->Name));
        // Queued, so that the menu has closed before a handler shows a dialog or ends the program.
        QObject::connect(
            action, &QAction::triggered, &menu,
            [item] { Guarded([item] { ui::TPopupMenu::Choose(*item); }); }, Qt::QueuedConnection);
    }
}

} // namespace qtui
