// Building a QMenu from the items at the moment it opens.
#include "platform/qt/QtMenu.h"

#include <QActionGroup>

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtModal.h"

namespace qtui {

namespace {

// A caption as text: an ampersand of a sink's description is no access key.
QString Caption(const ui::TMenuItem& item) {
    return Shown(item.Caption, 60).replace("&", "&&");
}

void FillItems(QMenu& menu, const std::vector<ui::TMenuItem*>& items) {
    // Neighbouring radio items are one exclusive group, as a screen reader announces them.
    QActionGroup* group = nullptr;
    for (ui::TMenuItem* item : items) {
        if (!item->Radio)
            group = nullptr;
        if (item->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!item->Items.empty()) {
            QMenu* submenu = menu.addMenu(Caption(*item));
            submenu->setObjectName(QString::fromStdString(item->Name));
            submenu->setEnabled(item->Enabled);
            std::vector<ui::TMenuItem*> subitems;
            for (ui::TMenuItem& subitem : item->Items)
                subitems.push_back(&subitem);
            FillItems(*submenu, subitems);
            continue;
        }
        QAction* action = menu.addAction(Caption(*item));
        action->setEnabled(item->Enabled);
        action->setCheckable(item->Checkable);
        if (item->Radio) {
            if (!group)
                group = new QActionGroup(&menu);
            action->setActionGroup(group);
        }
        action->setChecked(item->Checked);
        action->setObjectName(QString::fromStdString(item->Name));
        // Queued, so that the menu has closed before a handler shows a dialog or ends the program.
        QObject::connect(
            action, &QAction::triggered, &menu,
            [item] { Guarded([item] { ui::TPopupMenu::Choose(*item); }); }, Qt::QueuedConnection);
    }
}

} // namespace

void FillMenu(QMenu& menu, ui::TPopupMenu& popup) {
    if (popup.OnPopup)
        Guarded(popup.OnPopup);
    // The submenus and groups of the last opening go with their actions.
    qDeleteAll(menu.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(menu.findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    menu.clear();
    FillItems(menu, popup.Items);
}

} // namespace qtui
