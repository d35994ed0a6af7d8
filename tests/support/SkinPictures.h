// Pictures to compare skin pixels with: a part of a bitmap, and what the indicator shows for a
// text, made from golden pictures in tests/data/indicator and the indicator's layout (13 places
// from (8, 16), 5 pixels apart), not by the code under test.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "app/unMain.h"
#include "skin/SkinRects.h"
#include "tests/support/TestData.h"

inline gdi::TBitmap24 Part(const gdi::TBitmap24& image, const gdi::TRect& rect) {
    gdi::TBitmap24 part(rect.Width(), rect.Height());
    gdi::CopyRect(part, 0, 0, image, rect);
    return part;
}

// The rows of '#' (ink) and '.' (background) of a golden picture; lines starting with '#' and
// a blank are comments.
inline std::vector<std::string> GoldenRows(const std::string& name) {
    std::ifstream file(TestData("indicator/" + name + ".txt"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line.rfind("# ", 0) != 0)
            rows.push_back(line);
    return rows;
}

// A golden picture in the form's indicator colours.
inline gdi::TBitmap24 Golden(const TfmMain& form, const std::string& name) {
    const std::vector<std::string> rows = GoldenRows(name);
    gdi::TBitmap24 picture(rows.empty() ? 0 : static_cast<int>(rows[0].size()),
                           static_cast<int>(rows.size()));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            picture.SetPixel(x, y,
                             rows[y][x] == '#' ? form.FIndicatorFrgColor : form.FIndicatorBkgColor);
    return picture;
}

// The indicator window showing an ASCII text: capitals, 13 places, each the golden glyph of its
// character.
inline gdi::TBitmap24 IndicatorShowing(const TfmMain& form, const std::string& text) {
    const gdi::TBitmap24 charset = Golden(form, "charset");
    const gdi::TRect window = SkinRects[rcIndicator];
    gdi::TBitmap24 picture(window.Width(), window.Height());
    picture.Fill(picture.Bounds(), form.FIndicatorBkgColor);
    for (int k = 0; k < 13 && k < static_cast<int>(text.size()); ++k) {
        char c = text[k];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        const int cell = c - 32;
        gdi::CopyRect(picture, 8 + 5 * k - window.Left, 16 - window.Top, charset,
                      {5 * (cell % 32), 8 * (cell / 32), 5 * (cell % 32) + 4, 8 * (cell / 32) + 7});
    }
    return picture;
}
