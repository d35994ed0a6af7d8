// Desktop notifications through org.freedesktop.Notifications, each one replacing the one
// before it, so that a run of changes updates one notification instead of stacking them.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <optional>

#include "platform/ui/Notifier.h"

namespace qtui {

class TQtNotifier : public QObject, public ui::INotifier {
    Q_OBJECT

public:
    void Notify(const std::string& summary, const std::string& body, int level) override;

private:
    struct TNotice {
        QString Summary, Body;
        int Level;
    };
    void Send(const TNotice& notice);

    uint FLastId = 0; // the daemon's id of the notification shown last
    bool FWaiting = false;
    // The newest notice asked for while a call was unanswered: it goes once the id is known.
    std::optional<TNotice> FNext;
};

} // namespace qtui
