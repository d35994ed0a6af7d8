// The window's shape, a rectangle on top of a disc, and the paint handler that shows the back
// buffer.
#include "app/unMain.h"

void TfmMain::ApplyWindowShape() {
    gdi::TRegion shape = gdi::TRegion::Rectangle({0, 0, 80, 94});
    gdi::TRegion ellipse = gdi::TRegion::Ellipse({0, 54, 81, 135});
    shape.Union(ellipse);
    FWindow->SetShape(std::move(shape));
    FShapeEllipse = std::move(ellipse);
}

void TfmMain::FormPaint(ui::ICanvas& canvas) {
    canvas.CopyRect(canvas.ClipRect(), imBuffer);
}
