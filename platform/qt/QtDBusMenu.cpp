// The dbusmenu of the popup menu: a copy of the items made when the host asks, numbered by
// their names, their properties in the protocol's names, and clicks handed to the items'
// handlers after the call returns.
#include "platform/qt/QtDBusMenu.h"

#include <QApplication>
#include <QDBusMetaType>
#include <QTimer>

#include "platform/qt/QtBusBacklog.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtModal.h"

namespace qtui {

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, TDBusMenuLayout& layout);

QDBusArgument& operator<<(QDBusArgument& argument, const TDBusMenuLayout& layout) {
    argument.beginStructure();
    argument << layout.Id << layout.Properties;
    // The element type is named even when there are no children, so that an empty array still has
    // the right signature.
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
    // The target may have been filled before; without this its old children would stay in front of
    // the ones read.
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
    // QtDBus can only marshal types it has been told of, and a list counts as a type of its own
    // beside its element. This has to happen before the first call that carries one of them.
    qDBusRegisterMetaType<TDBusMenuLayout>();
    qDBusRegisterMetaType<TDBusMenuItemProperties>();
    qDBusRegisterMetaType<TDBusMenuItemPropertiesList>();
    qDBusRegisterMetaType<TDBusMenuItemKeys>();
    qDBusRegisterMetaType<TDBusMenuItemKeysList>();
    qDBusRegisterMetaType<TDBusMenuEvent>();
    qDBusRegisterMetaType<TDBusMenuEventList>();
}

// Numbers start at 1, 0 being the menu itself, and are not given out again: FIds keeps a path even
// after its item has gone. If "/A" is the first path asked for it gets 1 and "/A/B" then gets 2;
// asking for "/A" later finds 1 again and leaves FLastId alone.
int TQtDBusMenu::IdOf(const std::string& path) {
    auto [place, added] = FIds.try_emplace(path, FLastId + 1);
    if (added)
        ++FLastId;
    return place->second;
}

namespace {

QVariantMap PropertiesOf(const ui::TMenuItem& item) {
    if (item.IsSeparator())
        return {{"type", "separator"}};
    // An underscore marks the access key in the protocol; one of the caption's own is doubled.
    QVariantMap properties{{"label", Shown(item.Caption, 60).replace("_", "__")},
                           {"enabled", item.Enabled}};
    // An unchecked item still sends its state as 0, so the host can tell it from an item that has
    // no check at all.
    if (item.Checkable) {
        properties["toggle-type"] = item.Radio ? "radio" : "checkmark";
        properties["toggle-state"] = item.Checked ? 1 : 0;
    }
    if (!item.Items.empty())
        properties["children-display"] = "submenu";
    return properties;
}

} // namespace

// Builds the new copy aside, depth first, so that it can be compared with the old one before
// replacing it.
bool TQtDBusMenu::Refresh() {
    std::map<int, TEntry> entries;
    // The root is entered even without a popup menu, so FEntries is never empty after a refresh
    // and number 0 can always be looked up.
    entries[0].Properties = {{"children-display", "submenu"}};
    const auto take = [&](auto& self, const ui::TMenuItem& item, const std::string& parentPath,
                          int parent) -> void {
        // The path joins the names from the top: an item "Low" inside "Volume" becomes
        // "/Volume/Low", so equal names in different submenus get different numbers.
        const std::string path = parentPath + "/" + item.Name;
        const int id = IdOf(path);
        TEntry& entry = entries[id];
        entry.Properties = PropertiesOf(item);
        if (item.Enabled && !item.IsSeparator())
            entry.OnClick = item.OnClick;
        entries[parent].Kids.push_back(id);
        for (const ui::TMenuItem& subitem : item.Items)
            self(self, subitem, path, id);
    };
    if (FPopup)
        for (const ui::TMenuItem* item : FPopup->Items)
            take(take, *item, "", 0);
    // Entries compare by properties and children only, as handlers cannot be compared. The new
    // copy is therefore taken even when nothing visible changed, or clicks would go on running the
    // old handlers.
    const bool changed = entries != FEntries;
    FEntries = std::move(entries);
    return changed;
}

QVariantMap TQtDBusMenu::Properties(int id) const {
    const auto entry = FEntries.find(id);
    return entry == FEntries.end() ? QVariantMap{} : entry->second.Properties;
}

// Depth 0 gives the item alone, 1 adds its direct children, and so on. A negative depth such as -1
// only moves further from 0, so the recursion ends at the leaves and the whole subtree is
// returned.
TDBusMenuLayout TQtDBusMenu::Layout(int id, int depth) const {
    TDBusMenuLayout layout{id, Properties(id), {}};
    const auto entry = FEntries.find(id);
    if (depth == 0 || entry == FEntries.end())
        return layout;
    for (int kid : entry->second.Kids)
        layout.Children.push_back(QVariant::fromValue(Layout(kid, depth - 1)));
    return layout;
}

// Direct calls from within the program are never withheld, as there is no bus message to answer.
// Once the error reply is sent, QtDBus drops whatever the slot returns, so callers may return any
// placeholder.
bool TQtDBusMenu::Withheld() {
    if (!calledFromDBus() || !BusBacklogFull())
        return false;
    sendErrorReply(QDBusError::LimitsExceeded, "The menu's earlier answers are not yet read");
    return true;
}

uint TQtDBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList&,
                            TDBusMenuLayout& layout) {
    if (Withheld())
        return 0;
    // True only before the first refresh: a host may ask for the layout without having called
    // AboutToShow. Later calls answer from the copy, which keeps the layout in step with
    // FRevision.
    if (FEntries.empty())
        Refresh();
    // A number the copy does not hold gets the whole menu instead of an error.
    if (!FEntries.count(parentId))
        parentId = 0;
    layout = Layout(parentId, recursionDepth);
    return FRevision;
}

QList<TDBusMenuItemProperties> TQtDBusMenu::GetGroupProperties(const QList<int>& ids,
                                                               const QStringList&) {
    TDBusMenuItemPropertiesList list;
    if (Withheld())
        return list;
    // Numbers that are not in the copy are left out, so one stale number does not fail the whole
    // request.
    for (int id : ids)
        if (FEntries.count(id))
            list.push_back({id, Properties(id)});
    return list;
}

QDBusVariant TQtDBusMenu::GetProperty(int id, const QString& name) {
    if (Withheld())
        return QDBusVariant(QString());
    const QVariant value = Properties(id).value(name);
    // An item or property the menu has not is an error, as every other call answers one: an
    // empty value would be no answer at all.
    if (!value.isValid()) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs,
                           QString("No property %1 of item %2").arg(name).arg(id));
        return QDBusVariant(QString());
    }
    return QDBusVariant(value);
}

// Events other than "clicked" have no effect, nor do clicks on separators and disabled items, for
// which Refresh stores no handler. The deferred call holds its own copy of the handler, so a
// refresh in between cannot take it away, and it is cancelled if this object is destroyed first.
void TQtDBusMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    const auto entry = FEntries.find(id);
    if (eventId != "clicked" || entry == FEntries.end() || !entry->second.OnClick)
        return;
    // Behind a modal window the face's own menu cannot be reached: the window comes to the
    // front instead.
    if (ModalDepth() > 0) {
        // Without an active modal widget there is nothing to raise, and the click is still
        // dropped.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    // After the call has returned, as a menu's handlers run once it has closed.
    QTimer::singleShot(0, this, [click = entry->second.OnClick] { Guarded(click); });
}

QList<int> TQtDBusMenu::EventGroup(const QList<TDBusMenuEvent>& events) {
    for (const TDBusMenuEvent& event : events)
        Event(event.Id, event.EventId, event.Data, event.Timestamp);
    return {};
}

bool TQtDBusMenu::AboutToShow(int) {
    // The menu shows the present state, as it does when it opens on the window; a submenu
    // opening is asked about too, and the sound cards may have changed since.
    if (FPopup && FPopup->OnPopup)
        Guarded(FPopup->OnPopup);
    // Comes after OnPopup, which may change the items that are copied here.
    if (!Refresh())
        return false;
    // Raised before the signal, so that the signal and the GetLayout it prompts give the same
    // number: from 1, a change announces 2. Parent 0 tells the host that the whole menu is to be
    // fetched again.
    ++FRevision;
    emit LayoutUpdated(FRevision, 0);
    return true;
}

// Each call renews the whole copy, whichever number it is given. With 3 and 5 asked about after
// one change, 3 is listed and 5 finds the copy already up to date, unless OnPopup has changed the
// menu again; the signal for the root covers both.
QList<int> TQtDBusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    idErrors.clear();
    QList<int> updates;
    for (int id : ids)
        if (AboutToShow(id))
            updates.push_back(id);
    return updates;
}

} // namespace qtui
