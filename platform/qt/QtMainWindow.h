// The main window on Qt: a frameless widget painted from the applet's back buffer and cut to
// its shape with a mask.
#pragma once

#include <span>

#include <QMenu>
#include <QWidget>

#include "platform/qt/QtAccessibleFace.h"
#include "platform/qt/QtLayerFace.h"
#include "platform/qt/QtScreenCopy.h"
#include "platform/qt/QtWheel.h"
#include "platform/ui/MainWindow.h"

namespace qtui {

class TQtMainWindow;
class TQtApplication;

class TFaceWidget : public QWidget, public IAccessibleFace {
public:
    explicit TFaceWidget(TQtMainWindow& owner);
    TAccessibleParts& AccessibleParts() override;
    // None while the face is painted on screen: Qt neither keeps nor paints a picture of it.
    QPaintEngine* paintEngine() const override;
    // Paints the rectangles before it returns: on screen at once, without Qt's round of repaint
    // requests, or else through Qt's synchronous repaint.
    void PaintNow(std::span<const QRect> rects);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TQtMainWindow;
    void Paint(ui::ICanvas& canvas);
    void PaintOnScreen(std::span<const QRect> rects);

    TQtMainWindow& FOwner;
    TWheelNotches FWheel;
    std::unique_ptr<TXScreenCopy> FScreenCopy; // on X: painted on screen, not through Qt
    WId FNativeId = 0;                         // the native window last seen
};

class TQtMainWindow : public ui::IMainWindow {
public:
    explicit TQtMainWindow(TQtApplication& application);
    ~TQtMainWindow() override;

    void SetCaption(const std::string& caption) override;
    int Left() const override { return OnLayer() ? FLayer->Left() : FWidget.x(); }
    int Top() const override { return OnLayer() ? FLayer->Top() : FWidget.y(); }
    int Width() const override { return FWidget.width(); }
    int Height() const override { return FWidget.height(); }
    void SetBounds(int left, int top, int width, int height) override;
    void Show() override;
    void Hide() override;
    void Minimize() override;
    bool Visible() const override { return OnLayer() ? FLayer->Visible() : FWidget.isVisible(); }
    void BringToFront() override;
    void SetStayOnTop(bool stayOnTop) override;
    bool StayOnTop() const override;
    void SetShape(gdi::TRegion shape) override;
    const gdi::TRegion& Shape() const override { return FShape; }
    void SetPopupMenu(ui::TPopupMenu* menu) override { FPopup = menu; }
    void Repaint() override;
    void Repaint(std::initializer_list<gdi::TRect> rects) override;
    void CopyToScreen(const gdi::TRect& rect, const gdi::TBitmap24& source) override;
    void Close() override { FWidget.close(); }
    void SetHint(const std::string& hint) override;
    std::string Hint() const override { return FHint; }
    void RestartTooltip() override;
    void StartSystemMove() override;
    bool IsLeftButtonDown() const override {
        return OnLayer() ? FLayer->LeftButtonDown() : FLeftDown;
    }
    void SetTaskListEntry(bool listed) override;
    // A new native window of the face: its window states, its shape and a whole paint.
    void NativeWindowMade();
    void SetAccessibleParts(std::vector<ui::TAccessiblePart> parts) override;

    // Whether the face is a surface on the compositor's overlay layer: on Wayland where the
    // compositor offers the layer shell, while it stays on top.
    bool OnLayer() const { return FLayer && StayOnTop(); }
    // The usable area of the layer's output, in the layer's coordinates.
    std::optional<gdi::TRect> LayerWorkArea() const;
    std::function<void()> OnLayerWorkAreaChange;

    QWidget& Widget() { return FWidget; }
    bool Closed() const { return FClosed; }
    bool PointerInside() const { return FPointerInside; }

private:
    friend class TFaceWidget;
    void OpenLayer();
    void PaintLayer(std::span<const QRect> rects);

    TQtApplication& FApplication;
    TFaceWidget FWidget;
    QMenu FMenu; // a child of the face, so that a screen reader finds it there
    TAccessibleParts FAccessible;
    gdi::TRegion FShape;
    ui::TPopupMenu* FPopup = nullptr;
    // Set while CopyToScreen has the widget repaint one rectangle from a bitmap of its own.
    const gdi::TBitmap24* FDirectSource = nullptr;
    bool FClosed = false;
    std::string FHint;
    bool FLeftDown = false;
    bool FPointerInside = false;
    bool FSkipTaskList = false;
    // The layer's own move, where the window system cannot move the window: the offset from
    // the pointer to the window's corner while the button is held.
    bool FManualMove = false;
    QPoint FPointerAtPress;
    QPoint FMoveOffset;
    std::unique_ptr<TLayerFace> FLayer;
    bool FToldPlacement = false;
    TWheelNotches FLayerWheel;
};

} // namespace qtui
