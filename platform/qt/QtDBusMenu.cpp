// The dbusmenu of the popup menu: a numbering of the items made when the host asks, their
// properties in the protocol's names, and clicks handed to the items after the call returns.
#include "platform/qt/QtDBusMenu.h"

#include <QDBusMetaType>
#include <QTimer>

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtModal.h"

namespace qtui {

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuLayout& layout);

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout) {
    argument.beginStructure();
    argument << layout.Id << layout.Properties;
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const QVariant& child : layout.Children)
        argument << QDBusVariant(child);
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuLayout& layout) {
    argument.beginStructure();
    argument >> layout.Id >> layout.Properties;
    argument.beginArray();
    layout.Children.clear();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        layout.Children.push_back(child.variant());
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItemProperties& item) {
    argument.beginStructure();
    argument << item.Id << item.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItemProperties& item) {
    argument.beginStructure();
    argument >> item.Id >> item.Properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuItemKeys& item) {
    argument.beginStructure();
    argument << item.Id << item.Names;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuItemKeys& item) {
    argument.beginStructure();
    argument >> item.Id >> item.Names;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.Id << event.EventId << event.Data << event.Timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.Id >> event.EventId >> event.Data >> event.Timestamp;
    argument.endStructure();
    return argument;
}

TQtDBusMenu::TQtDBusMenu() {
    qDBusRegisterMetaType<TDBusMenuLayout>();
    qDBusRegisterMetaType<TDBusMenuItemProperties>();
    qDBusRegisterMetaType<TDBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<TDBusMenuItemKeys>();
    qDBusRegisterMetaType<TDBusMenuItemKeysList>();
    qDBusRegisterMetaType<TDBusMenuEvent>();
    qDBusRegisterMetaType<TDBusMenuEventList>();
}

void TQtDBusMenu::Refresh() {
    FItems.clear();
    FKids.assign(1, {});
    const auto number = [this](auto& self, ui::TMenuItem& item, int parent) -> void {
        FItems.push_back(&item);
        const int id = static_cast<int>(FItems.size());
        FKids.emplace_back();
        FKids[static_cast<std::size_t>(parent)].push_back(id);
        for (ui::TMenuItem& subitem : item.Items)
            self(self, subitem, id);
    };
    if (FPopup)
        for (ui::TMenuItem* item : FPopup->Items)
            number(number, *item, 0);
}

QVariantMap TQtDBusMenu::Properties(int id) const {
    if (id <= 0 || id > static_cast<int>(FItems.size()))
        return {{"children-display", "submenu"}};
    const ui::TMenuItem& item = *FItems[static_cast<std::size_t>(id - 1)];
    if (item.IsSeparator())
        return {{"type", "separator"}};
    // An underscore marks the access key in the protocol; one of the caption's own is doubled.
    QVariantMap properties{{"label", Shown(item.Caption, 60).replace("_", "__")},
                           {"enabled", item.Enabled}};
    if (item.Checkable) {
        properties["toggle-type"] = "checkmark";
        properties["toggle-state"] = item.Checked ? 1 : 0;
    }
    if (!item.Items.empty())
        properties["children-display"] = "submenu";
    return properties;
}

TDBusMenuLayout TQtDBusMenu::Entry(int id, int depth) const {
    TDBusMenuLayout layout{id, Properties(id), {}};
    if (depth == 0)
        return layout;
    for (int kid : FKids[static_cast<std::size_t>(id)])
        layout.Children.push_back(QVariant::fromValue(Entry(kid, depth - 1)));
    return layout;
}

uint TQtDBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList&,
                            TDBusMenuLayout& layout) {
    if (FItems.empty())
        Refresh();
    if (parentId < 0 || parentId >= static_cast<int>(FKids.size()))
        parentId = 0;
    layout = Entry(parentId, recursionDepth);
    return FRevision;
}

QList<TDBusMenuItemProperties> TQtDBusMenu::GetGroupProperties(const QList<int>& ids,
                                                               const QStringList&) {
    TDBusMenuItemPropertiesList list;
    for (int id : ids)
        list.push_back({id, Properties(id)});
    return list;
}

QDBusVariant TQtDBusMenu::GetProperty(int id, const QString& name) {
    return QDBusVariant(Properties(id).value(name));
}

void TQtDBusMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (eventId != "clicked" || id <= 0 || id > static_cast<int>(FItems.size()))
        return;
    const ui::TMenuItem& item = *FItems[static_cast<std::size_t>(id - 1)];
    if (!item.Enabled || item.IsSeparator() || !item.OnClick)
        return;
    // After the call has returned, as a menu's handlers run once it has closed; the handler is
    // taken now, since the items may be numbered anew before then.
    QTimer::singleShot(0, this, [click = item.OnClick] { Guarded(click); });
}

QList<int> TQtDBusMenu::EventGroup(const QList<TDBusMenuEvent>& events) {
    for (const TDBusMenuEvent& event : events)
        Event(event.Id, event.EventId, event.Data, event.Timestamp);
    return {};
}

bool TQtDBusMenu::AboutToShow(int id) {
    if (id != 0)
        return false;
    // The menu shows the present state, as it does when it opens on the window.
    if (FPopup && FPopup->OnPopup)
        Guarded(FPopup->OnPopup);
    QList<QVariantMap> before = FShown;
    Refresh();
    FShown.clear();
    for (std::size_t i = 0; i < FKids.size(); ++i) {
        QVariantMap entry = Properties(static_cast<int>(i));
        QVariantList kids;
        for (int kid : FKids[i])
            kids.push_back(kid);
        entry["(children)"] = kids;
        FShown.push_back(entry);
    }
    if (FShown == before)
        return false;
    ++FRevision;
    emit LayoutUpdated(FRevision, 0);
    return true;
}

QList<int> TQtDBusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    idErrors.clear();
    QList<int> updates;
    for (int id : ids)
        if (AboutToShow(id))
            updates.push_back(id);
    return updates;
}

} // namespace qtui
