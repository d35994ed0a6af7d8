/*
 * Turns a tray picture into PNG icon files, one for each size in TrayPictureSizes, and returns the
 * theme folder and icon name that lead to them. The name comes from the pixels, so a file already
 * there is kept and only missing sizes are drawn. A null picture, no folder or a failed write
 * gives an empty result.
 */
#include "platform/qt/QtPictureFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/qt/QtImages.h"
#include "platform/ui/InstanceSocket.h"

namespace qtui {

TPictureFiles WritePictureFiles(const QImage& picture) {
    std::string problem;
    const std::string folder = ui::TInstanceSocket::Folder(problem);
    if (folder.empty() || picture.isNull())
        return {};
    // One fixed format gives equal pixels equal bytes, and so the same digest, however the picture
    // was stored.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // Named by its pixels: a picture shown before is found written, and a new one never takes
    // the name a host may still have loaded.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(argb.constBits(), argb.sizeInBytes()),
                                 QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    const TPictureFiles files{QString::fromStdString(folder) + QStringLiteral("/icons"),
                              QStringLiteral("kestrelwave-tray-") + QString::fromLatin1(digest)};
    for (int size : TrayPictureSizes) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(files.ThemePath).arg(size);
        const QString path = dir + QLatin1Char('/') + files.Name + QStringLiteral(".png");
        if (QFileInfo::exists(path))
            continue;
        // The file appears under its name only at commit, so a host never reads half a picture.
        // The folder must exist before open.
        QSaveFile file(path);
        if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) ||
            !WholeFactorImage(argb, QSize(size, size)).save(&file, "PNG") || !file.commit())
            return {};
    }
    return files;
}

} // namespace qtui
