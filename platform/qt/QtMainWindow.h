// The main window on Qt: a frameless widget painted from the applet's back buffer and cut to
// its shape with a mask.
#pragma once

#include <QMenu>
#include <QWidget>

#include "platform/ui/MainWindow.h"

namespace qtui {

class TQtMainWindow;

class TFaceWidget : public QWidget {
public:
    explicit TFaceWidget(TQtMainWindow& owner);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TQtMainWindow& FOwner;
};

class TQtMainWindow : public ui::IMainWindow {
public:
    TQtMainWindow();
    ~TQtMainWindow() override;

    void SetCaption(const std::string& caption) override;
    int Left() const override { return FWidget.x(); }
    int Top() const override { return FWidget.y(); }
    int Width() const override { return FWidget.width(); }
    int Height() const override { return FWidget.height(); }
    void SetBounds(int left, int top, int width, int height) override;
    void Show() override;
    void Hide() override { FWidget.hide(); }
    bool Visible() const override { return FWidget.isVisible(); }
    void BringToFront() override;
    void SetStayOnTop(bool stayOnTop) override;
    bool StayOnTop() const override;
    void SetShape(gdi::TRegion shape) override;
    const gdi::TRegion& Shape() const override { return FShape; }
    void SetPopupMenu(ui::TPopupMenu* menu) override { FPopup = menu; }
    void Repaint() override;
    void CopyToScreen(const gdi::TRect& rect, const gdi::TBitmap24& source) override;
    void Close() override { FWidget.close(); }

    QWidget& Widget() { return FWidget; }
    bool Closed() const { return FClosed; }

private:
    friend class TFaceWidget;

    TFaceWidget FWidget;
    QMenu FMenu;
    gdi::TRegion FShape;
    ui::TPopupMenu* FPopup = nullptr;
    // Set while CopyToScreen has the widget repaint one rectangle from a bitmap of its own.
    const gdi::TBitmap24* FDirectSource = nullptr;
    bool FClosed = false;
};

} // namespace qtui
