// The tray picture as icon files, for hosts that look an item's icon up by name in the folder
// it names: each size a host may draw, the art scaled by whole factors, in the icon theme
// layout (hicolor/NxN/apps), in the program's own folder of the user's runtime folder. A host
// that scales the largest of the item's pictures to its size blurs the pixel art; one that
// finds the size it draws as a file shows it pixel for pixel.
#pragma once

#include <QImage>
#include <QString>

namespace qtui {

// The sizes, in pixels square, of the picture offered to hosts.
constexpr int TrayPictureSizes[] = {16, 22, 24, 32, 48, 64};

struct TPictureFiles {
    QString ThemePath; // the folder that holds hicolor
    QString Name;      // the icon's name, from its pixels
};

// The files of `picture`, written where missing; empty where the folder is not the user's
// alone or a file cannot be written.
TPictureFiles WritePictureFiles(const QImage& picture);

} // namespace qtui
