// The volume keys under Wayland, where only the desktop portal's global shortcuts reach a
// program: a session of the portal binds the three keys, and the portal tells when one is
// pressed. A desktop without that portal answers with an error, and the keys stay unbound.
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/ui/VolumeKeys.h"

namespace qtui {

class TQtPortalKeys : public QObject, public ui::IVolumeKeys {
    Q_OBJECT

public:
    TQtPortalKeys();
    ~TQtPortalKeys() override;

private slots:
    void SessionCreated(uint response, const QVariantMap& results);
    void Activated(const QDBusMessage& signal);

private:
    // Calls a method of the portal that answers through a request object, its Response going
    // to the slot given; an error of the call says that the desktop offers no keys.
    void Request(const QString& method, QVariantList arguments, const char* slot);

    QString FSession;
    int FRequests = 0;
};

} // namespace qtui
