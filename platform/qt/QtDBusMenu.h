// The popup menu exported as com.canonical.dbusmenu, for notification areas that draw an item's
// menu themselves from its layout (the GTK ones among them) instead of asking the item to show
// its own: the items with their captions, checks, separators and submenus, taken when the host
// is about to show the menu, and a click chosen as the menu chooses it. What the host sees is
// a copy, so the applet may rebuild its menu at any time; an item keeps its number as long as
// it keeps its name.
#pragma once

#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/Menu.h"

namespace qtui {

// One entry of the layout: its number, its properties and its children (each one a variant
// holding an entry).
struct TDBusMenuLayout {
    int Id = 0;
    QVariantMap Properties;
    QVariantList Children;
};

// The slots and signals spell these lists out, since D-Bus finds types by their names.
struct TDBusMenuItemProperties {
    int Id = 0;
    QVariantMap Properties;
};
using TDBusMenuItemPropertiesList = QList<TDBusMenuItemProperties>;

struct TDBusMenuItemKeys {
    int Id = 0;
    QStringList Names;
};
using TDBusMenuItemKeysList = QList<TDBusMenuItemKeys>;

struct TDBusMenuEvent {
    int Id = 0;
    QString EventId;
    QDBusVariant Data;
    uint Timestamp = 0;
};
using TDBusMenuEventList = QList<TDBusMenuEvent>;

class TQtDBusMenu : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

public:
    TQtDBusMenu();
    void SetPopupMenu(ui::TPopupMenu* menu) { FPopup = menu; }

    uint Version() const { return 3; }
    QString TextDirection() const { return "ltr"; }
    QString Status() const { return "normal"; }
    QStringList IconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   qtui::TDBusMenuLayout& layout);
    QList<qtui::TDBusMenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                            const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<qtui::TDBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void ItemsPropertiesUpdated(const QList<qtui::TDBusMenuItemProperties>& updated,
                                const QList<qtui::TDBusMenuItemKeys>& removed);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    // One entry as the host sees it.
    struct TEntry {
        QVariantMap Properties;
        std::vector<int> Kids;
        std::function<void()> OnClick; // set where a click does something
        bool operator==(const TEntry& other) const {
            return Properties == other.Properties && Kids == other.Kids;
        }
    };

    // Takes the items as they stand now; true when the host's copy differs.
    bool Refresh();
    // The item's number, the same for its name (with its parents') in every layout.
    int IdOf(const std::string& path);
    TDBusMenuLayout Layout(int id, int depth) const;
    QVariantMap Properties(int id) const;
    // Whether a call from the bus is answered with an error instead, since the answers before
    // it are still unread.
    bool Withheld();

    ui::TPopupMenu* FPopup = nullptr;
    std::map<int, TEntry> FEntries; // by number, 0 being the menu itself
    std::map<std::string, int> FIds;
    int FLastId = 0;
    uint FRevision = 1;
};

} // namespace qtui

Q_DECLARE_METATYPE(qtui::TDBusMenuLayout)
Q_DECLARE_METATYPE(qtui::TDBusMenuItemProperties)
Q_DECLARE_METATYPE(qtui::TDBusMenuItemKeys)
Q_DECLARE_METATYPE(qtui::TDBusMenuEvent)
