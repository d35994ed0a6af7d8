// Bitmaps, copies with clipping, masked drawing, ellipses, image lists and regions, checked
// pixel by pixel.
#include <gtest/gtest.h>

#include "platform/gdi/Bitmap24.h"
#include "platform/gdi/BmpFile.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Region.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace gdi;

// Draws on small bitmaps and compares the outcome with expected pixels, raw bytes or rows of
// characters. The drawing tests give source, background and target different colours and read the
// target back through Pixel or Picture, so a pixel wrongly written or wrongly left shows by its
// colour. Rectangles are half open: {2, 1, 3, 2} is the single pixel (2, 1). New bitmaps start out
// as zero, which several tests rely on to recognise a pixel that nothing has drawn.
constexpr TColor White = Rgb(255, 255, 255);
constexpr TColor Red = Rgb(255, 0, 0);
constexpr TColor Blue = Rgb(0, 0, 255);

// A picture of a bitmap: one character a pixel, '#' for the pen, 'o' for the brush, '.' else.
std::vector<std::string> Picture(const TBitmap24& bitmap, TColor pen, TColor brush) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Pixel(x, y);
            // The pen is compared first, so a pixel shows as '#' if pen and brush are the same
            // colour.
            row += c == pen ? '#' : c == brush ? 'o' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Bitmap24, StoresEachPixelAsBlueGreenRedAndAZeroByte) {
    TBitmap24 bitmap(3, 2);
    // Three pixels of four bytes fill the row exactly, so it needs no padding.
    EXPECT_EQ(bitmap.Stride(), 12u);
    bitmap.SetPixel(1, 1, Rgb(10, 20, 30));
    bitmap.Fill({2, 1, 3, 2}, Rgb(40, 50, 60));
    const std::uint8_t* row = bitmap.ScanLine(1);
    // Pixel 1 takes bytes 4 to 7 and pixel 2 bytes 8 to 11, so this range holds the SetPixel
    // colour followed by the Fill colour.
    EXPECT_EQ((std::vector<int>(row + 4, row + 12)),
              (std::vector<int>{30, 20, 10, 0, 60, 50, 40, 0}));
    EXPECT_EQ(bitmap.Pixel(1, 1), Rgb(10, 20, 30));
    bitmap.SetPixel(3, 0, Red); // outside: ignored
    // Reading outside gives 0, the same value as black, so the result alone does not tell a caller
    // that the position was outside.
    EXPECT_EQ(bitmap.Pixel(3, 0), 0u);
    EXPECT_EQ(bitmap.Pixel(-1, 0), 0u);
}

struct TCopyCase {
    // Where the top left corner of From lands in the target, even if that corner itself is clipped
    // away.
    int X, Y;
    TRect From;
    std::vector<std::string> Expected; // '#' where the source landed
};

class CopyRectClips : public testing::TestWithParam<TCopyCase> {};

TEST_P(CopyRectClips, CopiesOnlyWhatLiesInsideBothBitmaps) {
    TBitmap24 source(4, 4);
    source.Fill(Red);
    TBitmap24 dest(5, 3);
    const TCopyCase& c = GetParam();
    CopyRect(dest, c.X, c.Y, source, c.From);
    EXPECT_EQ(Picture(dest, Red, White), c.Expected);
}

// Clipping must not shift the rest of the picture. With From {-2, -1, 2, 2} placed at 0, 0, source
// pixel (0, 0) still lands at (2, 1), and only source columns 0 and 1 and rows 0 and 1 are copied.
// With the target at -1, -1, a 3 by 3 piece loses its first row and column and leaves 2 by 2.
INSTANTIATE_TEST_SUITE_P(
    Places, CopyRectClips,
    testing::Values(TCopyCase{1, 1, {0, 0, 2, 1}, {".....", ".##..", "....."}},
                    TCopyCase{-1, -1, {0, 0, 3, 3}, {"##...", "##...", "....."}},
                    TCopyCase{3, 1, {0, 0, 4, 4}, {".....", "...##", "...##"}},
                    TCopyCase{0, 0, {-2, -1, 2, 2}, {".....", "..##.", "..##."}},
                    TCopyCase{0, 0, {3, 3, 9, 9}, {"#....", ".....", "....."}},
                    TCopyCase{9, 0, {0, 0, 4, 4}, {".....", ".....", "....."}}));

TEST(Bitmap24, CopyKeepsEveryByteOfTheSource) {
    TBitmap24 source(2, 1);
    source.SetPixel(0, 0, Rgb(1, 2, 3));
    source.SetPixel(1, 0, Rgb(4, 5, 6));
    TBitmap24 dest(2, 1);
    CopyRect(dest, 0, 0, source, source.Bounds());
    EXPECT_EQ(dest, source);
}

// The file keeps three bytes a pixel, whatever the bitmap keeps: rows bottom up, each padded
// to four bytes.
TEST(Bmp, WritesThreeBytesAPixelInRowsPaddedToFourFromTheBottom) {
    TBitmap24 bitmap(3, 2);
    bitmap.Fill(Rgb(1, 2, 3));
    bitmap.SetPixel(2, 1, Rgb(7, 8, 9));
    TTempFolder folder;
    WriteBmp(folder.File("a.bmp"), bitmap);
    const std::string file = ReadWholeFile(folder.File("a.bmp"));
    // The headers take 54 bytes; each row has 3 * 3 = 9 bytes of pixels, padded to 12.
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    // The escapes are octal, so \11\10\7 is 9, 8, 7: the pixel at (2, 1), whose row comes first in
    // the file. The length 24 is needed because the text contains zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(file.substr(54), std::string("\3\2\1\3\2\1\11\10\7\0\0\0"
                                           "\3\2\1\3\2\1\3\2\1\0\0\0",
                                           24));
}

TEST(Bitmap24, MaskedDrawingTakesOnlyThePixelsUnderBlack) {
    TBitmap24 image(3, 1), mask(3, 1), dest(4, 1);
    image.Fill(Red);
    mask.Fill(White);
    mask.SetPixel(0, 0, 0);
    mask.SetPixel(2, 0, 0);
    dest.Fill(Blue);
    // Drawn one column in, image pixels 0 and 2 reach target columns 1 and 3, while the white mask
    // pixel leaves column 2 blue.
    DrawMasked(dest, 1, 0, image, mask);
    EXPECT_EQ(Picture(dest, Red, Blue), (std::vector<std::string>{"o#o#"}));
    EXPECT_THROW(DrawMasked(dest, 0, 0, image, TBitmap24(2, 1)), std::invalid_argument);
}

TEST(Ellipse, OutlinesInThePenAndFillsInTheBrush) {
    TBitmap24 bitmap(9, 7);
    Ellipse(bitmap, {0, 0, 9, 7}, Red, White);
    EXPECT_EQ(Picture(bitmap, Red, White), (std::vector<std::string>{
                                               "..#####..",
                                               ".#ooooo#.",
                                               "#ooooooo#",
                                               "#ooooooo#",
                                               "#ooooooo#",
                                               ".#ooooo#.",
                                               "..#####..",
                                           }));
}

TEST(Ellipse, ADiscOf64FillsItsSquareFromEdgeToEdgeAndIsClipped) {
    TBitmap24 bitmap(64, 64);
    // The 64 rows run from -1 to 62, so the two middle ones are 30 and 31. Those are the rows
    // where the outline must touch columns 0 and 63.
    Ellipse(bitmap, {0, -1, 64, 63}, Red, White);
    EXPECT_EQ(bitmap.Pixel(0, 31), Red);
    EXPECT_EQ(bitmap.Pixel(63, 30), Red);
    EXPECT_EQ(bitmap.Pixel(32, 0), White); // the top row lies above the bitmap
    EXPECT_EQ(bitmap.Pixel(32, 62), Red);
    EXPECT_EQ(bitmap.Pixel(32, 63), 0u);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0u);
}

TEST(ImageList, KeepsItsOwnCopiesAndDrawsThroughTheMask) {
    TImageList list(2, 1);
    TBitmap24 image(2, 1), mask(2, 1);
    image.Fill(Red);
    // Mask pixel 0 keeps its initial zero, which is black, so the image shows there and the white
    // pixel 1 hides it.
    mask.SetPixel(1, 0, White);
    EXPECT_EQ(list.Add(image, mask), 0);
    // Changing the source after Add proves that the list does not refer back to it: Draw must
    // still give red.
    image.Fill(Blue);
    TBitmap24 dest(2, 1);
    dest.Fill(White);
    list.Draw(dest, 0, 0, 0);
    EXPECT_EQ(dest.Pixel(0, 0), Red);
    EXPECT_EQ(dest.Pixel(1, 0), White);
    EXPECT_THROW(list.Add(TBitmap24(3, 1), TBitmap24(3, 1)), std::invalid_argument);
    EXPECT_THROW(list.Draw(dest, 0, 0, 1), std::out_of_range);
    // Setting a size empties the list, so indexes handed out by Add before it no longer stand for
    // an image.
    list.SetSize(4, 4);
    EXPECT_EQ(list.Count(), 0);
}

TEST(Region, TheWindowShapeIsARectangleOnTopOfADisc) {
    TRegion shape = TRegion::Rectangle({0, 0, 80, 94});
    shape.Union(TRegion::Ellipse({0, 54, 81, 135}));
    struct TPoint {
        int X, Y;
        bool Inside;
    };
    // The points sit on both sides of each edge. Column 80 is outside the rectangle at row 10, row
    // 94 lies just below the rectangle and is held by the disc alone, and at row 120 the curve
    // passes between columns 3 and 10.
    for (const TPoint p : {TPoint{0, 0, true},
                           {79, 0, true},
                           {79, 93, true},
                           {80, 10, false},
                           {0, 94, true},
                           {40, 134, true},
                           {0, 133, false},
                           {79, 133, false},
                           {3, 120, false},
                           {10, 120, true},
                           {40, 135, false}})
        EXPECT_EQ(shape.Contains(p.X, p.Y), p.Inside) << p.X << "," << p.Y;
    EXPECT_EQ(shape.Bounds(), (TRect{0, 0, 81, 135}));

    // Its rectangles cover the same pixels; the rows above the widest part of the disc are one
    // band.
    const std::vector<TRect> rects = shape.Rects();
    // The band ends at row 88 because from there the disc reaches column 80, one beyond the
    // rectangle, and the rows become wider.
    EXPECT_EQ(rects.front(), (TRect{0, 0, 80, 88}));
    TRegion rebuilt;
    for (const TRect& r : rects)
        rebuilt.Union(TRegion::Rectangle(r));
    EXPECT_EQ(rebuilt, shape);
}

} // namespace
