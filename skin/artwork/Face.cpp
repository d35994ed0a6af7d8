// The window face: a raised rim along the window's shape, the title band with the product name
// in light italic letters, the sunken indicator frame, the preset row, the two tone grooves
// and the bevelled well around the dial.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/Region.h"
#include "skin/SkinRects.h"
#include "skin/artwork/Artwork.h"
#include "skin/artwork/Bevel.h"

namespace artwork {
namespace {

// Letters of the title, upright, seven rows from the ascender line to the base line.
struct TLetter {
    std::vector<const char*> Rows;
};

const TLetter TitleK{{"#..#", "#..#", "#.#.", "##..", "#.#.", "#..#", "#..#"}};
const TLetter TitleE{{"...", "...", ".#.", "#.#", "###", "#..", ".##"}};
const TLetter TitleS{{"...", "...", ".##", "#..", ".#.", "..#", "##."}};
const TLetter TitleT{{".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}};
const TLetter TitleR{{"...", "...", "#.#", "##.", "#..", "#..", "#.."}};
const TLetter TitleL{{"#", "#", "#", "#", "#", "#", "#"}};
const TLetter TitleW{{".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}};
const TLetter TitleA{{"...", "...", "##.", "..#", ".##", "#.#", ".##"}};
const TLetter TitleV{{"...", "...", "#.#", "#.#", "#.#", "#.#", ".#."}};

// Writes "Kestrelwave" leaning right: the upper rows move right, as italics do.
void DrawTitle(gdi::TBitmap24& face, int left, int top, int grey, int shadow) {
    const TLetter* letters[] = {&TitleK, &TitleE, &TitleS, &TitleT, &TitleR, &TitleE,
                                &TitleL, &TitleW, &TitleA, &TitleV, &TitleE};
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? 1 : 0;
        int x = left;
        for (const TLetter* letter : letters) {
            for (int row = 0; row < 7; ++row) {
                const int lean = (6 - row) / 3;
                for (int column = 0; letter->Rows[row][column]; ++column)
                    if (letter->Rows[row][column] == '#')
                        face.SetPixel(x + column + lean + offset, top + row + offset,
                                      Grey(pass == 0 ? shadow : grey));
            }
            x += static_cast<int>(std::strlen(letter->Rows[0])) + 1;
        }
    }
}

bool InRect(const gdi::TRect& r, int x, int y) {
    return r.Contains(x, y);
}

// A track of height 7 with round ends, under one of the tone sliders.
TShape Groove(const gdi::TRect& track) {
    return [track](int x, int y) {
        const double cy = track.Top + track.Height() / 2.0;
        const double radius = track.Height() / 2.0;
        const double px = x + 0.5, py = y + 0.5;
        const double cx = std::clamp(px, track.Left + radius, track.Right - radius);
        return std::hypot(px - cx, py - cy) <= radius;
    };
}

TShape Disc(double cx, double cy, double radius) {
    return [=](int x, int y) {
        return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius;
    };
}

} // namespace

gdi::TBitmap24 WindowFace() {
    gdi::TBitmap24 face(WindowWidth, WindowHeight);
    face.Fill(Grey(Neutral));

    gdi::TRegion shape = gdi::TRegion::Rectangle(WindowTopPart);
    shape.Union(gdi::TRegion::Ellipse(WindowDisc));
    const TShape window = [&](int x, int y) {
        return x < WindowWidth && y < WindowHeight && shape.Contains(x, y);
    };
    Bevel(face, face.Bounds(), window, {{255, 64}, {228, 128}});

    // The title band, sunken, with the name in light letters and a soft shadow; a row of room
    // above and below the letters keeps the shadow off the band's lower highlight.
    const gdi::TRect band{4, 3, 61, 14};
    face.Fill({band.Left + 1, band.Top + 1, band.Right - 1, band.Bottom - 1}, Grey(168));
    Bevel(face, band, [&](int x, int y) { return InRect(band, x, y); }, {{120, 240}});
    DrawTitle(face, 9, 5, 250, 136);

    // The indicator's frame, sunken; the indicator itself is drawn over its inside.
    const gdi::TRect frame{5, 14, 76, 25};
    face.Fill({6, 15, 74, 24}, Grey(96));
    Bevel(face, frame, [&](int x, int y) { return InRect(frame, x, y); }, {{96, 255}, {144, 224}});

    // A shallow recess holding the store and preset buttons.
    const gdi::TRect presets{4, 27, 76, 39};
    Bevel(face, presets, [&](int x, int y) { return InRect(presets, x, y); }, {{136, 236}});

    // The two grooves of the tone sliders.
    for (const gdi::TRect track : {gdi::TRect{5, 41, 75, 48}, gdi::TRect{5, 50, 75, 57}}) {
        const TShape groove = Groove(track);
        for (int y = track.Top; y < track.Bottom; ++y)
            for (int x = track.Left; x < track.Right; ++x)
                if (groove(x, y))
                    face.SetPixel(x, y, Grey(120));
        Bevel(face, track, groove, {{80, 236}});
    }

    // The well of the dial: a dark floor with a bevelled rim about 35 pixels from the centre.
    const TShape well = Disc(40, 94, 35.5);
    const gdi::TRect wellArea{4, 58, 77, 131};
    for (int y = wellArea.Top; y < wellArea.Bottom; ++y)
        for (int x = wellArea.Left; x < wellArea.Right; ++x)
            if (well(x, y))
                face.SetPixel(x, y, Grey(104));
    Bevel(face, wellArea, well, {{72, 250}, {88, 216}});
    return face;
}

} // namespace artwork
