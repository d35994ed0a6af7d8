// The frameless, shaped face widget and the main window interface over it.
#include "platform/qt/QtMainWindow.h"

#include "platform/Translate.h"
#include "platform/Warnings.h"

#include <optional>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVarLengthArray>
#include <QWheelEvent>
#include <QWindow>

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtGuard.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtMenu.h"
#include "platform/qt/QtTaskList.h"

namespace qtui {
namespace {

// Shows the applet's face and turns Qt's events into calls of the applet's handlers. Repaint and
// CopyToScreen go through PaintNow, which either puts pixels straight into the X window or has Qt
// repaint; both ways meet in Paint, which draws one rectangle at a time through a canvas. The
// widget keeps little itself: pointer, hint, menu and closing state live in the owning window,
// which its event methods update before they call a handler. Handlers run inside Guarded, so an
// exception derived from std::exception does not unwind through Qt.
class TPainterCanvas : public ui::ICanvas {
public:
    TPainterCanvas(QPainter& painter, const QRect& clip) : FPainter(painter), FClip(clip) {}
    gdi::TRect ClipRect() const override { return ToRect(FClip); }
    void CopyRect(const gdi::TRect& rect, const gdi::TBitmap24& source) override {
        // The bitmap and the window share one coordinate system, so the corner of the part is also
        // where it is drawn. The clip is not applied here: in a paint event Qt already keeps the
        // painter within the region to be painted.
        const gdi::TRect part = gdi::Intersect(rect, source.Bounds());
        FPainter.drawImage(QPoint(part.Left, part.Top), OpaqueImage(source, part));
    }

private:
    QPainter& FPainter;
    QRect FClip;
};

// Writes to the X window without a painter. Nothing of Qt's clips on this path, so CopyRect itself
// cuts to the clip, or a handler that copies the whole face would put all of it for each small
// rectangle.
class TScreenCanvas : public ui::ICanvas {
public:
    TScreenCanvas(TXScreenCopy& copy, xcb_window_t window, const QRect& clip, int scale)
        : FCopy(copy), FWindow(window), FClip(ToRect(clip)), FScale(scale) {}
    gdi::TRect ClipRect() const override { return FClip; }
    void CopyRect(const gdi::TRect& rect, const gdi::TBitmap24& source) override {
        FCopy.Put(FWindow, source, gdi::Intersect(rect, FClip), FScale);
    }

private:
    TXScreenCopy& FCopy;
    xcb_window_t FWindow;
    gdi::TRect FClip;
    int FScale;
};

class TLayerCanvas : public ui::ICanvas {
public:
    TLayerCanvas(TLayerFace& face, const QRect& clip) : FFace(face), FClip(ToRect(clip)) {}
    gdi::TRect ClipRect() const override { return FClip; }
    void CopyRect(const gdi::TRect& rect, const gdi::TBitmap24& source) override {
        FFace.Copy(gdi::Intersect(rect, FClip), source);
    }

private:
    TLayerFace& FFace;
    gdi::TRect FClip;
};

// The three buttons the applet knows; others (Back, Forward and the like) reach it not at all.
std::optional<ui::TMouseButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return ui::TMouseButton::mbLeft;
    case Qt::RightButton:
        return ui::TMouseButton::mbRight;
    case Qt::MiddleButton:
        return ui::TMouseButton::mbMiddle;
    default:
        return std::nullopt;
    }
}

// The keys of the shift state: Shift, Alt and Ctrl.
ui::TShiftState ShiftOf(Qt::KeyboardModifiers keys) {
    ui::TShiftState shift = 0;
    if (keys.testFlag(Qt::ShiftModifier))
        shift |= ui::ssShift;
    if (keys.testFlag(Qt::AltModifier))
        shift |= ui::ssAlt;
    if (keys.testFlag(Qt::ControlModifier))
        shift |= ui::ssCtrl;
    return shift;
}

// The keys and the buttons held of a pointer event.
ui::TShiftState ShiftOf(const QMouseEvent& event) {
    ui::TShiftState shift = ShiftOf(event.modifiers());
    // On a press the button that went down is already among those held; on a release the one let
    // go no longer is, so the handler must take it from its button argument.
    const Qt::MouseButtons buttons = event.buttons();
    if (buttons.testFlag(Qt::LeftButton))
        shift |= ui::ssLeft;
    if (buttons.testFlag(Qt::RightButton))
        shift |= ui::ssRight;
    if (buttons.testFlag(Qt::MiddleButton))
        shift |= ui::ssMiddle;
    return shift;
}

} // namespace

TFaceWidget::TFaceWidget(TQtMainWindow& owner)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FOwner(owner) {
    // On Wayland the mask shapes only the input: what lies outside it must be transparent
    // itself, and it stays so, since painting keeps within the mask.
    if (OnWayland())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // An applet is seldom the active window, and Qt shows tooltips only in the active one.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FScreenCopy = TXScreenCopy::ForApplication();
    setAttribute(Qt::WA_PaintOnScreen, FScreenCopy != nullptr);
}

QPaintEngine* TFaceWidget::paintEngine() const {
    return FScreenCopy ? nullptr : QWidget::paintEngine();
}

bool TFaceWidget::event(QEvent* event) {
    // A switch of the stay-on-top style makes a new native window, as the platform may at other
    // times: whatever made it, it gets the face's window states, its shape and a whole paint.
    if (const QWindow* native = windowHandle();
        native && native->handle() && native->winId() != FNativeId) {
        FNativeId = native->winId();
        FOwner.NativeWindowMade();
    }
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    if (FOwner.FApplication.ShowHint() && !FOwner.FHint.empty())
        // The indicator shows the hint as it is; the tooltip in the user's language.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           QString::fromStdString(Tr("Hints", FOwner.FHint.c_str())), this);
    else
        QToolTip::hideText();
    return true;
}

// A bitmap from CopyToScreen takes the place of the handler, so OnPaint is not called for that
// rectangle.
void TFaceWidget::Paint(ui::ICanvas& canvas) {
    if (FOwner.FDirectSource)
        canvas.CopyRect(canvas.ClipRect(), *FOwner.FDirectSource);
    else if (FOwner.OnPaint)
        Guarded([&] { FOwner.OnPaint(canvas); });
}

void TFaceWidget::PaintNow(std::span<const QRect> rects) {
    if (!FScreenCopy) {
        // One region for all the rectangles makes a single paint event of them.
        QRegion region;
        for (const QRect& rect : rects)
            region += rect;
        repaint(region);
    }
    // A window not on screen is painted whole once X shows it.
    else if (isVisible() && windowHandle() && windowHandle()->isExposed())
        PaintOnScreen(rects);
}

void TFaceWidget::PaintOnScreen(std::span<const QRect> rects) {
    // The native window now: the widget's own id may still name one the stay-on-top switch
    // replaced.
    const auto window = static_cast<xcb_window_t>(windowHandle()->winId());
    const int scale = std::max(1, qRound(devicePixelRatio()));
    // Not the bounding box of all: that of two far apart (a knob and the readout) would copy
    // most of the face.
    for (const QRect& rect : PutParts(rects)) {
        TScreenCanvas canvas(*FScreenCopy, window, rect, scale);
        Paint(canvas);
    }
    FScreenCopy->Flush();
    FOwner.FAccessible.Announce();
}

void TFaceWidget::paintEvent(QPaintEvent* event) {
    if (FScreenCopy) {
        // This must return before a QPainter is made, since the widget has no paint engine on this
        // path.
        PaintOnScreen({event->region().begin(), event->region().end()});
        return;
    }
    QPainter painter(this);
    // Where the mask does not clip the painting (Wayland), the shape does.
    if (testAttribute(Qt::WA_TranslucentBackground) && !mask().isEmpty())
        painter.setClipRegion(mask());
    for (const QRect& rect : event->region()) {
        TPainterCanvas canvas(painter, rect);
        Paint(canvas);
    }
    FOwner.FAccessible.Announce();
}

void TFaceWidget::closeEvent(QCloseEvent* event) {
    // Closing is the default: without a handler, or with one that fails before it changes the
    // flag, the window closes.
    bool canClose = true;
    if (FOwner.OnCloseQuery)
        Guarded([&] { FOwner.OnCloseQuery(canClose); });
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
    // Sized by its items again, as the layer's menu may have been fixed to others.
    FOwner.FMenu.setMinimumSize(0, 0);
    FOwner.FMenu.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    FOwner.FMenu.popup(event->globalPos());
}

void TFaceWidget::mousePressEvent(QMouseEvent* event) {
    FOwner.FPointerInside = true;
    FOwner.FLeftDown = event->buttons().testFlag(Qt::LeftButton);
    // These fields are set before the handler runs, because it may call StartSystemMove, which
    // reads the press position. That is global, so it stays valid while the window moves.
    FOwner.FPointerAtPress = event->globalPosition().toPoint();
    const std::optional<ui::TMouseButton> button = ButtonOf(event->button());
    if (button && FOwner.OnMouseDown)
        Guarded([&] {
            FOwner.OnMouseDown(*button, ShiftOf(*event), event->position().x(),
                               event->position().y());
        });
}

void TFaceWidget::mouseMoveEvent(QMouseEvent* event) {
    FOwner.FPointerInside = true;
    FOwner.FLeftDown = event->buttons().testFlag(Qt::LeftButton);
    if (FOwner.FManualMove && FOwner.FLeftDown)
        move(event->globalPosition().toPoint() - FOwner.FMoveOffset);
    if (FOwner.OnMouseMove)
        Guarded([&] {
            FOwner.OnMouseMove(ShiftOf(*event), event->position().x(), event->position().y());
        });
}

void TFaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Qt reports the buttons still held, so letting go of the right one while the left is down
    // does not end a manual move.
    FOwner.FLeftDown = event->buttons().testFlag(Qt::LeftButton);
    if (!FOwner.FLeftDown)
        FOwner.FManualMove = false;
    const std::optional<ui::TMouseButton> button = ButtonOf(event->button());
    if (button && FOwner.OnMouseUp)
        Guarded([&] {
            FOwner.OnMouseUp(*button, ShiftOf(*event), event->position().x(),
                             event->position().y());
        });
}

void TFaceWidget::keyPressEvent(QKeyEvent* event) {
    // Virtual key codes: the function keys from 112, letters and digits as themselves.
    const int key = event->key();
    int code = 0;
    // F5 is 4 past F1 and so becomes VK_F1 + 4, or 116. A key outside these ranges leaves the code
    // at 0 and calls no handler.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        code = ui::VK_F1 + (key - Qt::Key_F1);
    else if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        code = key;
    if (code && FOwner.OnKeyDown) {
        const ui::TShiftState shift = ShiftOf(event->modifiers());
        Guarded([&] { FOwner.OnKeyDown(code, shift); });
    }
}

void TFaceWidget::wheelEvent(QWheelEvent* event) {
    // A turn may make no notch, and then no handler is called; the event is accepted all the same.
    const int notches = FWheel.Add(event->angleDelta().y());
    if (notches != 0 && FOwner.OnWheel)
        Guarded([&] { FOwner.OnWheel(notches); });
    event->accept();
}

void TFaceWidget::leaveEvent(QEvent*) {
    FOwner.FPointerInside = false;
    FOwner.FApplication.TakeUpHint(FOwner);
    if (FOwner.OnMouseLeave)
        Guarded(FOwner.OnMouseLeave);
}

void TFaceWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The state also changes on restoring, hence the test for being minimized.
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        FOwner.FApplication.OnMinimize)
        Guarded(FOwner.FApplication.OnMinimize);
}

TQtMainWindow::TQtMainWindow(TQtApplication& application)
    : FApplication(application), FWidget(*this), FMenu(&FWidget), FAccessible(FWidget, FMenu) {
    InstallAccessibleFaces();
    if (OnWayland())
        OpenLayer();
}

void TQtMainWindow::OpenLayer() {
    TLayerFace::TEvents events;
    events.Button = [this](ui::TMouseButton button, bool down, ui::TShiftState shift, int x,
                           int y) {
        FPointerInside = true;
        if (down && OnMouseDown)
            OnMouseDown(button, shift, x, y);
        else if (!down && OnMouseUp)
            OnMouseUp(button, shift, x, y);
        // The menu on the press, as on the widget. Qt can make it no popup of a surface not
        // its own, so it is a window of the compositor's: one of a fixed size, which a tiling
        // compositor floats rather than tiles.
        if (down && button == ui::TMouseButton::mbRight && FPopup) {
            FillMenu(FMenu, *FPopup);
            FMenu.setFixedSize(FMenu.sizeHint());
            FMenu.popup(QPoint(FLayer->Left() + x, FLayer->Top() + y));
        }
    };
    events.Move = [this](ui::TShiftState shift, int x, int y) {
        FPointerInside = true;
        if (OnMouseMove)
            OnMouseMove(shift, x, y);
    };
    events.Leave = [this] {
        FPointerInside = false;
        FApplication.TakeUpHint(*this);
        if (OnMouseLeave)
            OnMouseLeave();
    };
    events.Wheel = [this](int eighths) {
        const int notches = FLayerWheel.Add(eighths);
        if (notches != 0 && OnWheel)
            OnWheel(notches);
    };
    events.Key = [this](int key, ui::TShiftState shift) {
        if (OnKeyDown)
            OnKeyDown(key, shift);
    };
    events.AreaChange = [this] {
        if (OnLayerWorkAreaChange)
            OnLayerWorkAreaChange();
    };
    FLayer = TLayerFace::Open(std::move(events));
}

std::optional<gdi::TRect> TQtMainWindow::LayerWorkArea() const {
    return FLayer ? FLayer->WorkArea() : std::nullopt;
}

void TQtMainWindow::PaintLayer(std::span<const QRect> rects) {
    if (!FLayer->Visible())
        return;
    for (const QRect& rect : rects) {
        TLayerCanvas canvas(*FLayer, rect);
        FWidget.Paint(canvas);
    }
    FLayer->Commit();
    FAccessible.Announce();
}

TAccessibleParts& TFaceWidget::AccessibleParts() {
    return FOwner.FAccessible;
}

void TQtMainWindow::SetAccessibleParts(std::vector<ui::TAccessiblePart> parts) {
    FAccessible.Set(std::move(parts));
}

void TFaceWidget::showEvent(QShowEvent* event) {
    // Repeated at each show, since a change of the window flags makes a new native window.
    if (FOwner.FSkipTaskList)
        SkipTaskList(*this, true);
    QWidget::showEvent(event);
}

void TQtMainWindow::NativeWindowMade() {
    if (FSkipTaskList)
        SkipTaskList(FWidget, true);
    if (!FShape.IsEmpty())
        FWidget.setMask(ToQRegion(FShape));
    FWidget.update();
}

void TQtMainWindow::SetTaskListEntry(bool listed) {
    // The field holds the opposite of the argument, so equality with its negation means nothing
    // changes.
    if (FSkipTaskList == !listed)
        return;
    FSkipTaskList = !listed;
    SkipTaskList(FWidget, FSkipTaskList);
}

void TQtMainWindow::SetHint(const std::string& hint) {
    FHint = hint;
    FApplication.TakeUpHint(*this);
}

void TQtMainWindow::RestartTooltip() {
    QToolTip::hideText();
}

void TQtMainWindow::StartSystemMove() {
    if (OnLayer()) {
        FLayer->FollowPointer();
        return;
    }
    QWindow* window = FWidget.windowHandle();
    if (window && window->startSystemMove())
        return;
    // Without a window manager to do it, the window follows the pointer until the release.
    FManualMove = true;
    FMoveOffset = FPointerAtPress - FWidget.pos();
}

TQtMainWindow::~TQtMainWindow() {
    FApplication.FaceDestroyed(*this);
}

void TQtMainWindow::SetCaption(const std::string& caption) {
    FWidget.setWindowTitle(QString::fromStdString(caption));
}

void TQtMainWindow::SetBounds(int left, int top, int width, int height) {
    FWidget.move(left, top);
    FWidget.setFixedSize(width, height);
    if (FLayer)
        FLayer->SetBounds(left, top, width, height);
}

void TQtMainWindow::Show() {
    if (!OnLayer()) {
        if (OnWayland() && !FToldPlacement) {
            StandardError().Warn("on Wayland the compositor places the window, so its position "
                                 "is neither set nor kept");
            FToldPlacement = true;
        }
        FWidget.show();
        return;
    }
    FLayer->Show();
    Repaint();
}

void TQtMainWindow::Hide() {
    FWidget.hide();
    if (FLayer)
        FLayer->Hide();
}

void TQtMainWindow::Minimize() {
    // The layer has no iconified state: the face goes as the applet's minimizing has it.
    if (!OnLayer()) {
        FWidget.showMinimized();
        return;
    }
    if (FApplication.OnMinimize)
        Guarded(FApplication.OnMinimize);
}

void TQtMainWindow::BringToFront() {
    // Nothing stands above the overlay layer.
    if (OnLayer())
        return;
    FWidget.raise();
    FWidget.activateWindow();
}

void TQtMainWindow::SetStayOnTop(bool stayOnTop) {
    if (stayOnTop == StayOnTop())
        return;
    // Changing the flags makes a new native window, hidden and without the old mask. Where the
    // face stays on top on the layer, the switch moves it between the layer and a window.
    const bool wasVisible = Visible();
    const QPoint position(Left(), Top());
    if (FLayer)
        FLayer->Hide();
    FWidget.setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    FWidget.clearMask();
    FShape = {};
    if (FLayer)
        FLayer->SetShape(FShape);
    FWidget.move(position);
    if (wasVisible)
        Show();
}

bool TQtMainWindow::StayOnTop() const {
    return FWidget.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TQtMainWindow::SetShape(gdi::TRegion shape) {
    FShape = std::move(shape);
    FWidget.setMask(ToQRegion(FShape));
    if (FLayer)
        FLayer->SetShape(FShape);
    if (!OnLayer())
        FWidget.update();
}

void TQtMainWindow::Repaint() {
    const QRect whole = FWidget.rect();
    if (OnLayer())
        PaintLayer({&whole, 1});
    else
        FWidget.PaintNow({&whole, 1});
}

void TQtMainWindow::Repaint(std::initializer_list<gdi::TRect> rects) {
    // The callers' lists are short: a knob's two places for each of three knobs and the readout.
    QVarLengthArray<QRect, 8> parts;
    for (const gdi::TRect& r : rects)
        if (r.Width() > 0 && r.Height() > 0)
            parts.append(ToQRect(r));
    if (OnLayer())
        PaintLayer({parts.data(), std::size_t(parts.size())});
    else
        FWidget.PaintNow({parts.data(), std::size_t(parts.size())});
}

void TQtMainWindow::CopyToScreen(const gdi::TRect& rect, const gdi::TBitmap24& source) {
    FDirectSource = &source;
    const QRect part = ToQRect(rect);
    if (OnLayer())
        PaintLayer({&part, 1});
    else
        FWidget.PaintNow({&part, 1});
    FDirectSource = nullptr;
}

} // namespace qtui
