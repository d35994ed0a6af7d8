// The window's shape, a rectangle on top of a disc, and the paint handler that shows the back
// buffer.
#include "app/unMain.h"
#include "skin/SkinRects.h"

void TfmMain::ApplyWindowShape() {
    gdi::TRegion shape = gdi::TRegion::Rectangle(WindowTopPart);
    gdi::TRegion ellipse = gdi::TRegion::Ellipse(WindowDisc);
    shape.Union(ellipse);
    FWindow->SetShape(std::move(shape));
    FShapeEllipse = std::move(ellipse);
}

void TfmMain::FormPaint(ui::ICanvas& canvas) {
    // Whatever shows the face again, its first paint has the changes made while it was hidden.
    CatchUpFace();
    canvas.CopyRect(canvas.ClipRect(), imBuffer);
}
