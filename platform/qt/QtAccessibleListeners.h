// Whether assistive technology listens on the accessibility bus. Qt's bridge, once anything has
// listened for an event, goes on sending it after the listener has gone; the face's
// announcements go only while something listens, which the bus's registry tells.
#pragma once

#include <QAccessible>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

struct DBusMessage;

namespace qtui {

// The signal Qt's bridge sends when the value of its object `id` changes, from `sender` (the
// connection's unique name); unsent, null where libdbus refuses it.
DBusMessage* ValueChangeSignal(const std::string& sender, QAccessible::Id id);

class TAccessibleListeners : public QObject {
    Q_OBJECT

public:
    // True until the registry has said that nothing listens. The first call, once Qt's bridge
    // is connected, starts following the registry.
    bool Listening();
    // Tells the bus that the value of the object `id` changed, as Qt's bridge would, written at
    // once on the application's thread; false where it cannot, and Qt's bridge is to tell it.
    bool SendValueChange(QAccessible::Id id);

private slots:
    // Asks the registry which events are listened for, without waiting.
    void Ask();

private:
    struct TSignalFree {
        void operator()(DBusMessage* signal) const;
    };
    using TSignalPointer = std::unique_ptr<DBusMessage, TSignalFree>;
    struct TSignal {
        std::string Sender;
        QAccessible::Id Id;
        TSignalPointer Message;
    };
    std::vector<TSignal> FSignals; // the value change of each object that has changed
    bool FFollowing = false;
    bool FListening = true;
    unsigned FQuestion = 0; // the last question; older answers are stale
};

} // namespace qtui
