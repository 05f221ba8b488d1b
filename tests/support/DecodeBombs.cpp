/*
 * Writes the files that every picture reader in the tests is fed. Some are small pictures over the
 * test limits and some are paths a reader must refuse. Each maker returns the path it used, so the
 * case tables can be built in one expression. Write failures are not checked here.
 */
#include "support/DecodeBombs.h"

#include "support/PictureFiles.h"
#include "support/RawFiles.h"
#include "support/TestPictures.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {
// `pages` pages of width x height.
vips::VImage Pages(int width, int height, int pages) {
    // A picture taller by the page count, all at level 100; the page-height field makes savers
    // that support it write it as separate pages.
    vips::VImage picture =
        (vips::VImage::black(width, height * pages) + 100).cast(VIPS_FORMAT_UCHAR);
    picture.set(VIPS_META_PAGE_HEIGHT, height);
    return picture;
}

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Read-write for the owner only; the result of mkfifo is not checked, and the path is returned
// either way.
QString MakeFifo(const QString& path) {
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}
} // namespace

std::vector<TDecodeCase> WriteDecodeBombs(const QString& folder) {
    const QString at = folder + QLatin1Char('/');
    // 40 x 40 is 1600 pixels, over BombMaxPixels of 1000. Three pages are over BombMaxPages of 2.
    // Two pages of 25 x 25 are 625 pixels each but 1250 together.
    return {
        {QStringLiteral("pixels.png"), SavePicture(Gradient(40, 40), at + "pixels.png")},
        {QStringLiteral("pixels.jpg"), SavePicture(Gradient(40, 40), at + "pixels.jpg")},
        {QStringLiteral("pages.tif"), SavePicture(Pages(4, 4, 3), at + "pages.tif")},
        {QStringLiteral("pages-times-pixels.tif"),
         SavePicture(Pages(25, 25, 2), at + "pages-times-pixels.tif")},
        {QStringLiteral("pixels.dng"), WriteDng(at + "pixels.dng", true, 1), true},
    };
}

std::vector<TDecodeCase> MakeRefusedPaths(const QString& folder) {
    const QString at = folder + QLatin1Char('/');
    // A folder named like a PNG, so only its kind can give it away.
    QDir().mkpath(at + "folder.png");
    return {
        {QStringLiteral("fifo.png"), MakeFifo(at + "fifo.png")},
        {QStringLiteral("fifo.dng"), MakeFifo(at + "fifo.dng")},
        {QStringLiteral("folder.png"), at + "folder.png"},
        {QStringLiteral("missing.png"), at + "missing.png"},
        {QStringLiteral("small.png[page=0]"),
         WriteFile(at + "small.png[page=0]", EncodedBytes(Gradient(4, 4), ".png"))},
    };
}
