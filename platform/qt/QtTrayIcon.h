// The tray icon on Qt's system tray.
#pragma once

#include <QMenu>
#include <QSystemTrayIcon>

#include "platform/ui/TrayIcon.h"

namespace qtui {

class TQtTrayIcon : public ui::ITrayIcon {
public:
    TQtTrayIcon();
    void SetIcon(const gdi::TBitmap24& image, const gdi::TBitmap24& mask) override;
    void SetHint(const std::string& hint) override;
    void SetPopupMenu(ui::TPopupMenu* menu) override;
    void Show() override { FIcon.show(); }
    bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }

    QSystemTrayIcon& Icon() { return FIcon; }

private:
    QSystemTrayIcon FIcon;
    QMenu FMenu;
    ui::TPopupMenu* FPopup = nullptr;
};

} // namespace qtui
