// Posting and sending window messages through Qt; a deleted window's pending events go with it.
#include "platform/qt/QtMessageWindow.h"

#include <QCoreApplication>

#include "platform/qt/QtGuard.h"

namespace qtui {
namespace {

class TMessageEvent : public QEvent {
public:
    explicit TMessageEvent(const ui::TMessage& message)
        : QEvent(TQtMessageWindow::MessageEventType()), Message(message) {}
    ui::TMessage Message;
};

} // namespace

QEvent::Type TQtMessageWindow::MessageEventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void TQtMessageWindow::Post(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
    QCoreApplication::postEvent(this, new TMessageEvent({msg, wParam, lParam, 0}));
}

ui::LRESULT TQtMessageWindow::Send(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
    ui::TMessage message{msg, wParam, lParam, 0};
    FMethod(message);
    return message.Result;
}

bool TQtMessageWindow::event(QEvent* event) {
    if (event->type() != MessageEventType())
        return QObject::event(event);
    Guarded([&] { FMethod(static_cast<TMessageEvent*>(event)->Message); });
    return true;
}

} // namespace qtui
