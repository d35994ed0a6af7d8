// Posting and sending window messages; a deleted window's pending messages go with it.
#include "platform/qt/QtMessageWindow.h"

#include <QCoreApplication>
#include <QThread>

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtPostedMessages.h"

namespace qtui {
namespace {

// Carries messages to a window's method by two routes. Post queues them, and both its queue and
// Qt's event end in Deliver, which catches errors; Send calls the method at once on the caller's
// thread, returns its result and lets errors through to the caller.
class TMessageEvent : public QEvent {
public:
    explicit TMessageEvent(const ui::TMessage& message)
        : QEvent(TQtMessageWindow::MessageEventType()), Message(message) {}
    ui::TMessage Message;
};

} // namespace

QEvent::Type TQtMessageWindow::MessageEventType() {
    // Registered once, on first use; C++ makes this initialization safe when several threads post
    // at the same time.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TQtMessageWindow::~TQtMessageWindow() {
    // The queue refers to this window, so its entries must go first; QObject's destructor removes
    // events still pending in Qt.
    FPosted.Forget(*this);
}

void TQtMessageWindow::Post(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
    if (QThread::currentThread() == thread())
        FPosted.Post(*this, {msg, wParam, lParam, 0});
    else
        QCoreApplication::postEvent(this, new TMessageEvent({msg, wParam, lParam, 0}));
}

void TQtMessageWindow::Deliver(ui::TMessage message) {
    Guarded([&] { FMethod(message); });
}

ui::LRESULT TQtMessageWindow::Send(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
    ui::TMessage message{msg, wParam, lParam, 0};
    FMethod(message);
    return message.Result;
}

bool TQtMessageWindow::event(QEvent* event) {
    if (event->type() != MessageEventType())
        return QObject::event(event);
    Deliver(static_cast<TMessageEvent*>(event)->Message);
    return true;
}

} // namespace qtui
