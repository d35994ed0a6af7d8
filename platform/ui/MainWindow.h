// The applet's one window: a borderless, shaped face painted from the applet's back buffer.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/Region.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Menu.h"

namespace ui {

// What a paint handler draws on: the window's client area, clipped to the part being painted.
class ICanvas {
public:
    virtual ~ICanvas() = default;
    // The bounding box of the area being painted.
    virtual gdi::TRect ClipRect() const = 0;
    // Copies `rect` of `source` to the same place of the window.
    virtual void CopyRect(const gdi::TRect& rect, const gdi::TBitmap24& source) = 0;
};

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

constexpr int VK_F1 = 112;

// Keys and buttons held with a pointer event.
enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};
using TShiftState = unsigned;

class IMainWindow {
public:
    virtual ~IMainWindow() = default;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Iconifies the window through the window manager; without one it stays as it is.
    virtual void Minimize() = 0;
    virtual bool Visible() const = 0;
    virtual void BringToFront() = 0;

    // Switching the stay-on-top style re-creates the native window, which then has no shape.
    virtual void SetStayOnTop(bool stayOnTop) = 0;
    virtual bool StayOnTop() const = 0;
    // Hands the shape to the window, which keeps it until the next one, and redraws.
    virtual void SetShape(gdi::TRegion shape) = 0;
    virtual const gdi::TRegion& Shape() const = 0;

    // The menu that the secondary button opens on the window; it is not owned.
    virtual void SetPopupMenu(TPopupMenu* menu) = 0;

    // Paints the whole client area at once through OnPaint, before returning.
    virtual void Repaint() = 0;
    // Paints only these rectangles, in one paint, through OnPaint, before returning.
    virtual void Repaint(std::initializer_list<gdi::TRect> rects) = 0;
    // Copies one rectangle of `source` to the screen at once, without OnPaint.
    virtual void CopyToScreen(const gdi::TRect& rect, const gdi::TBitmap24& source) = 0;

    // Asks OnCloseQuery and, when allowed, closes the window, which ends the message loop.
    virtual void Close() = 0;

    // The hint of what lies under the pointer; the application takes it up as its own hint and
    // shows it as a tooltip while tooltips are on.
    virtual void SetHint(const std::string& hint) = 0;
    virtual std::string Hint() const = 0;
    // Withdraws a tooltip on show; it comes again after the usual delay with the current hint.
    virtual void RestartTooltip() = 0;
    // Lets the window system move the window with the pointer until the button is released.
    virtual void StartSystemMove() = 0;
    // Whether the primary button is down at this moment.
    virtual bool IsLeftButtonDown() const = 0;
    // Whether the window has its own entry in the desktop's task list and pager; one that can
    // be found through the notification area needs none.
    virtual void SetTaskListEntry(bool listed) = 0;
    // The controls drawn on the face, for assistive technology; their values and states are
    // read again after every paint, and a change is announced.
    virtual void SetAccessibleParts(std::vector<TAccessiblePart> parts) = 0;

    std::function<void(ICanvas& canvas)> OnPaint;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;
    std::function<void(TShiftState shift, int x, int y)> OnMouseMove;
    std::function<void(TMouseButton button, TShiftState shift, int x, int y)> OnMouseUp;
    std::function<void()> OnMouseLeave;
    // A key pressed while the window has the focus, as a virtual key code (F1 is 112).
    std::function<void(int key, TShiftState shift)> OnKeyDown;
    // The wheel turned over the window by whole notches, up positive; a wheel of finer steps
    // adds up to whole notches first.
    std::function<void(int notches)> OnWheel;
};

} // namespace ui
