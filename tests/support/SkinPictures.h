// Pictures to compare skin pixels with: a part of a bitmap, and what the indicator shows for a
// text when drawn apart from the applet.
#pragma once

#include <string>

#include "app/unMain.h"
#include "skin/Indicator.h"
#include "skin/SkinRects.h"

inline gdi::TBitmap24 Part(const gdi::TBitmap24& image, const gdi::TRect& rect) {
    gdi::TBitmap24 part(rect.Width(), rect.Height());
    gdi::CopyRect(part, 0, 0, image, rect);
    return part;
}

inline gdi::TBitmap24 IndicatorShowing(const TfmMain& form, const std::string& text) {
    gdi::TBitmap24 expected(80, 134);
    DrawIndicatorGlyphs(expected, form.imCharset, IndicatorText(text), form.FIndicatorBkgColor);
    return Part(expected, SkinRects[rcIndicator]);
}
