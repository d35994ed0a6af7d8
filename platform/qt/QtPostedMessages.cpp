// Messages posted on the application's own thread, delivered as the loop begins a pass or is
// about to wait.
#include "platform/qt/QtPostedMessages.h"

#include <algorithm>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "platform/qt/QtMessageWindow.h"

namespace qtui {

TPostedMessages::TPostedMessages() {
    // Qt's own loop says "awake" as each pass begins; GLib's says "about to block" instead when
    // the pass may wait. Both are said before the loop waits, so nothing posted sleeps there.
    auto* dispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, &TPostedMessages::Deliver);
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TPostedMessages::Deliver);
}

void TPostedMessages::Post(TQtMessageWindow& window, const ui::TMessage& message) {
    FQueue.push_back({&window, message});
}

void TPostedMessages::Forget(const TQtMessageWindow& window) {
    std::erase_if(FQueue, [&](const TPosted& posted) { return posted.Window == &window; });
}

void TPostedMessages::Deliver() {
    // A handler may post, deliver in a loop of its own (a modal box) or destroy a window: each
    // message is taken off the queue before it is handled.
    while (!FQueue.empty()) {
        TPosted next = FQueue.front();
        FQueue.pop_front();
        next.Window->Deliver(next.Message);
    }
}

} // namespace qtui
