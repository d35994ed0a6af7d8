// Message windows on Qt: posted messages travel as events through the Qt event queue.
#pragma once

#include <QEvent>
#include <QObject>

#include "platform/ui/MessageWindow.h"

namespace qtui {

class TQtMessageWindow : public QObject, public ui::IMessageWindow {
public:
    explicit TQtMessageWindow(ui::TWndMethod method) : FMethod(std::move(method)) {}
    void Post(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
    ui::LRESULT Send(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

    static QEvent::Type MessageEventType();

protected:
    bool event(QEvent* event) override;

private:
    ui::TWndMethod FMethod;
};

} // namespace qtui
