// Message windows on Qt: messages posted on the application's thread wait in its own queue,
// those posted from another thread travel as events through Qt's.
#pragma once

#include <QEvent>
#include <QObject>

#include "platform/ui/MessageWindow.h"

namespace qtui {

class TPostedMessages;

class TQtMessageWindow : public QObject, public ui::IMessageWindow {
public:
    TQtMessageWindow(TPostedMessages& posted, ui::TWndMethod method)
        : FPosted(posted), FMethod(std::move(method)) {}
    ~TQtMessageWindow() override;
    void Post(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
    ui::LRESULT Send(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;
    // Handles a posted message as the loop does: an error that escapes goes to the error box.
    void Deliver(ui::TMessage message);

    static QEvent::Type MessageEventType();

protected:
    bool event(QEvent* event) override;

private:
    TPostedMessages& FPosted;
    ui::TWndMethod FMethod;
};

} // namespace qtui
