// The frameless, shaped face widget and the main window interface over it.
#include "platform/qt/QtMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPainter>

#include "platform/qt/QtImages.h"
#include "platform/qt/QtMenu.h"

namespace qtui {
namespace {

class TPainterCanvas : public ui::ICanvas {
public:
    TPainterCanvas(QPainter& painter, const QRect& clip) : FPainter(painter), FClip(clip) {}
    gdi::TRect ClipRect() const override {
        return {FClip.left(), FClip.top(), FClip.right() + 1, FClip.bottom() + 1};
    }
    void CopyRect(const gdi::TRect& rect, const gdi::TBitmap24& source) override {
        const QRect r(rect.Left, rect.Top, rect.Width(), rect.Height());
        FPainter.drawImage(r.topLeft(), ImageView(source), r);
    }

private:
    QPainter& FPainter;
    QRect FClip;
};

} // namespace

TFaceWidget::TFaceWidget(TQtMainWindow& owner)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FOwner(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TFaceWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    TPainterCanvas canvas(painter, event->rect());
    if (FOwner.FDirectSource)
        canvas.CopyRect(canvas.ClipRect(), *FOwner.FDirectSource);
    else if (FOwner.OnPaint)
        FOwner.OnPaint(canvas);
}

void TFaceWidget::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    if (FOwner.OnCloseQuery)
        FOwner.OnCloseQuery(canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    FOwner.FClosed = true;
    QCoreApplication::quit();
}

void TFaceWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (!FOwner.FPopup)
        return;
    FillMenu(FOwner.FMenu, *FOwner.FPopup);
    FOwner.FMenu.popup(event->globalPos());
}

TQtMainWindow::TQtMainWindow() : FWidget(*this) {}

TQtMainWindow::~TQtMainWindow() = default;

void TQtMainWindow::SetCaption(const std::string& caption) {
    FWidget.setWindowTitle(QString::fromStdString(caption));
}

void TQtMainWindow::SetBounds(int left, int top, int width, int height) {
    FWidget.move(left, top);
    FWidget.setFixedSize(width, height);
}

void TQtMainWindow::Show() {
    FWidget.show();
}

void TQtMainWindow::BringToFront() {
    FWidget.raise();
    FWidget.activateWindow();
}

void TQtMainWindow::SetStayOnTop(bool stayOnTop) {
    if (stayOnTop == StayOnTop())
        return;
    // Changing the flags makes a new native window, hidden and without the old mask.
    const bool wasVisible = FWidget.isVisible();
    const QPoint position = FWidget.pos();
    FWidget.setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    FWidget.clearMask();
    FShape = {};
    FWidget.move(position);
    if (wasVisible)
        FWidget.show();
}

bool TQtMainWindow::StayOnTop() const {
    return FWidget.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TQtMainWindow::SetShape(gdi::TRegion shape) {
    FShape = std::move(shape);
    FWidget.setMask(ToQRegion(FShape));
    FWidget.update();
}

void TQtMainWindow::Repaint() {
    FWidget.repaint();
}

void TQtMainWindow::CopyToScreen(const gdi::TRect& rect, const gdi::TBitmap24& source) {
    FDirectSource = &source;
    FWidget.repaint(rect.Left, rect.Top, rect.Width(), rect.Height());
    FDirectSource = nullptr;
}

} // namespace qtui
