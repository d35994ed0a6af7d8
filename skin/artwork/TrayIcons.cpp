// The tray icons: a loudspeaker, the applet's dial, a knob and a set of faders; the muted forms
// carry a red cross in their lower right corner.
#include "skin/artwork/TrayIcons.h"

#include "skin/artwork/PixelArt.h"

namespace artwork {
namespace {

// Turns character pictures into 16 x 16 icons and adds each to two image lists, first plain and
// then with a cross pasted on. One picture object serves both lists: it is added, altered in place
// and added again, so that order must stay. A letter missing from this palette raises no error;
// its pixel just becomes transparent.
const TPalette Palette = {
    {'K', gdi::Rgb(0, 0, 0)},       {'W', gdi::Rgb(255, 255, 255)}, {'G', gdi::Rgb(128, 128, 128)},
    {'S', gdi::Rgb(192, 192, 192)}, {'D', gdi::Rgb(96, 96, 96)},    {'B', gdi::Rgb(40, 90, 220)},
    {'H', gdi::Rgb(255, 151, 151)}, {'Y', gdi::Rgb(255, 255, 0)},   {'L', gdi::Rgb(13, 255, 13)},
    {'F', gdi::Rgb(100, 200, 100)},
};

// The order here is the order in which both lists are filled. Rows of one icon must be equally
// long, or DrawPixelArt throws.
const std::vector<std::string> Icons[4] = {
    {
        "................",
        ".......KK.......",
        "......KWK.....B.",
        ".....KWWK..B...B",
        "KKKKKWWWK...B..B",
        "KGGGKWWWK.B..B.B",
        "KGGGKWWWK..B.B.B",
        "KGGGKWWWK..B.B.B",
        "KGGGKWWWK..B.B.B",
        "KGGGKWWWK.B..B.B",
        "KKKKKWWWK...B..B",
        ".....KWWK..B...B",
        "......KWK.....B.",
        ".......KK.......",
        "................",
        "................",
    },
    {
        "................",
        ".....KKKKKK.....",
        "...KKHHHHHHKK...",
        "..KHHHHHHHHHHK..",
        "..KYYYYYYYYYYK..",
        ".KYYYYYYYYYYYYK.",
        ".KYYYYYWWYYYYYK.",
        ".KLLLLLWWLLLLLK.",
        ".KLLLLLLLLLLLLK.",
        ".KLLLLLLLLLLLLK.",
        "..KLLLLLLLLLLK..",
        "..KLLLLLLLLLLK..",
        "...KKLLLLLLKK...",
        ".....KKKKKK.....",
        "................",
        "................",
    },
    {
        "................",
        "......KKKK......",
        "....KKSSSSKK....",
        "...KSSSSSSSSK...",
        "..KSSSSSSSWWSK..",
        "..KSSSSSSWWSSK..",
        ".KSSSSSSWWSSSSK.",
        ".KSSSSSWWSSSSSK.",
        ".KSSSSSSSSSSSDK.",
        ".KSSSSSSSSSSSDK.",
        "..KSSSSSSSSSDK..",
        "..KSSSSSSSSDDK..",
        "...KDSSSSDDDK...",
        "....KKDDDDKK....",
        "......KKKK......",
        "................",
    },
    {
        "................",
        "..G.....G.....G.",
        "..G.....G.....G.",
        "..G....KKK....G.",
        "..G....KFK....G.",
        ".KKK...KKK....G.",
        ".KFK....G.....G.",
        ".KKK....G....KKK",
        "..G.....G....KFK",
        "..G.....G....KKK",
        "..G.....G.....G.",
        "..G.....G.....G.",
        "..G.....G.....G.",
        "..G.....G.....G.",
        "................",
        "................",
    },
};

// The dots let the icon show between the arms of the cross. K is dark red here, from the mark's
// own palette, not the black of the icons.
const std::vector<std::string> MutedMark = {
    "KKK.KKK", "KRRKRRK", ".KRRRK.", "..KRK..", ".KRRRK.", "KRRKRRK", "KKK.KKK",
};

} // namespace

void AddTrayIcons(gdi::TImageList& original, gdi::TImageList& muted) {
    TPalette markPalette = {{'K', gdi::Rgb(80, 0, 0)}, {'R', gdi::Rgb(230, 20, 20)}};
    const TPixelArt mark = DrawPixelArt(MutedMark, markPalette);
    for (const auto& rows : Icons) {
        TPixelArt icon = DrawPixelArt(rows, Palette);
        original.Add(icon.Image, icon.Mask);
        // The mark is 7 pixels wide and high, so at 9 it covers 9 to 15 and ends exactly at the
        // icon's edge.
        gdi::DrawMasked(icon.Image, 9, 9, mark.Image, mark.Mask);
        // Pasting black through the mark's mask makes the cross opaque where the icon was
        // transparent. The loudspeaker's bottom row is all dots, for example, and the feet of the
        // cross would be lost there.
        gdi::DrawMasked(icon.Mask, 9, 9, gdi::TBitmap24(7, 7), mark.Mask);
        muted.Add(icon.Image, icon.Mask);
    }
}

} // namespace artwork
