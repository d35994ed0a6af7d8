// Messages posted on the application's own thread, kept out of Qt's event queue: Qt wakes its
// loop through a descriptor for every event posted, though the thread posting it is the loop's
// own and is running. These wait in order until the loop next begins a pass or is about to
// wait, and are delivered then.
#pragma once

#include <deque>

#include <QObject>

#include "platform/ui/MessageWindow.h"

namespace qtui {

class TQtMessageWindow;

class TPostedMessages : public QObject {
public:
    // Made once the application stands: it follows the application thread's event loop.
    TPostedMessages();

    void Post(TQtMessageWindow& window, const ui::TMessage& message);
    // A window that goes takes its messages with it.
    void Forget(const TQtMessageWindow& window);
    // Delivers what is queued, also what is posted meanwhile, until none is left.
    void Deliver();

private:
    struct TPosted {
        TQtMessageWindow* Window;
        ui::TMessage Message;
    };
    std::deque<TPosted> FQueue;
};

} // namespace qtui
