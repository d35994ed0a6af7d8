// Desktop notifications through org.freedesktop.Notifications, each one replacing the one
// before it, so that a run of changes updates one notification instead of stacking them.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/QtOwnBus.h"
#include "platform/ui/Notifier.h"

namespace qtui {

class TQtNotifier : public QObject, public ui::INotifier {
    Q_OBJECT

public:
    TQtNotifier();
    void Notify(const std::string& summary, const std::string& body, int level) override;

private slots:
    void Closed(uint id, uint reason);

private:
    struct TNotice {
        std::string Summary, Body; // UTF-8
        int Level;
    };
    void Send(const TNotice& notice);
    // Replaces the notification shown without asking for an answer; false where it cannot.
    bool Replace(const TNotice& notice);
    void OwnSignal(DBusMessage* signal);

    uint FLastId = 0;    // the daemon's id of the notification shown, while it shows
    std::string FDaemon; // the daemon's own name on the bus, that gave the id
    bool FWaiting = false;
    // The newest notice asked for while a call was unanswered: it goes once the id is known.
    std::optional<TNotice> FNext;
    std::unique_ptr<TQtOwnBus> FOwnBus; // opened at the first replacing call
};

} // namespace qtui
