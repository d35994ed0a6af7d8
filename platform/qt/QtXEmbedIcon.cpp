// Qt's system tray icon: its picture, tooltip, menu, clicks and wheel.
#include "platform/qt/QtXEmbedIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QWheelEvent>

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtMenu.h"

namespace qtui {
namespace {

// The picture at whatever size the tray asks, scaled by the whole factor that fits and centred,
// so that the pixel art stays crisp. It is made on each request: Qt's own engine keeps scaled
// pictures in the pixmap cache, whose clean-up timer wakes the resting program half a minute
// later.
class TPictureEngine : public QIconEngine {
public:
    explicit TPictureEngine(QImage picture) : FPicture(std::move(picture)) {}
    QIconEngine* clone() const override { return new TPictureEngine(FPicture); }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // Fitted to the slot's own pixels: at a scale factor above 1 each pixel of the rectangle
        // is several of the screen's.
        const qreal ratio = painter->device()->devicePixelRatioF();
        QImage image = WholeFactorImage(FPicture, (QSizeF(rect.size()) * ratio).toSize());
        image.setDevicePixelRatio(ratio);
        painter->drawImage(rect.topLeft(), image);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(WholeFactorImage(FPicture, size));
    }

private:
    QImage FPicture;
};

} // namespace

TQtXEmbedIcon::TQtXEmbedIcon(ui::ITrayIcon& owner) : FOwner(owner) {
    FIcon.installEventFilter(this);
    QObject::connect(&FMenu, &QMenu::aboutToShow, [this] {
        if (FPopup)
            FillMenu(FMenu, *FPopup);
    });
    QObject::connect(&FIcon, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::Trigger && FOwner.OnClick)
                             Guarded(FOwner.OnClick);
                         else if (reason == QSystemTrayIcon::DoubleClick && FOwner.OnDblClick)
                             Guarded(FOwner.OnDblClick);
                         else if (reason == QSystemTrayIcon::MiddleClick && FOwner.OnMiddleClick)
                             Guarded(FOwner.OnMiddleClick);
                     });
}

void TQtXEmbedIcon::FitSlot() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("QSystemTrayIconSys") && window != FDocked) {
            FDocked = window;
            window->installEventFilter(this);
        }
}

bool TQtXEmbedIcon::eventFilter(QObject* watched, QEvent* event) {
    // A tray that gives a slot the panel's height keeps the width asked for (22 pixels, Qt's):
    // the window asks for a square one, which the tray reads from its minimum size, and asks
    // again when a tray of another height docks it.
    if (watched == FDocked && event->type() == QEvent::Resize) {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        const int side = size.height();
        if (side != size.width() && side * FDocked->devicePixelRatioF() >= 16 &&
            FDocked->minimumWidth() != side) {
            FDocked->setMinimumSize(side, side);
            FDocked->resize(side, side);
        }
        return false;
    }
    if (event->type() != QEvent::Wheel || !FOwner.OnWheel)
        return false;
    const int notches = FWheel.Add(static_cast<QWheelEvent*>(event)->angleDelta().y());
    if (notches != 0)
        Guarded([&] { FOwner.OnWheel(notches); });
    return true;
}

void TQtXEmbedIcon::SetPicture(const QImage& picture) {
    FIcon.setIcon(QIcon(new TPictureEngine(picture)));
}

void TQtXEmbedIcon::SetPopupMenu(ui::TPopupMenu* menu) {
    FPopup = menu;
    FIcon.setContextMenu(menu ? &FMenu : nullptr);
}

} // namespace qtui
