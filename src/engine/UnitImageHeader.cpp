/*
 * Reads a picture's size, sample layout and resolution from its header through libvips without
 * decoding pixels. It refuses paths that end in "]", paths that are not regular files, and
 * pictures above the page or pixel limits. Any libvips error yields no result.
 */
#include "engine/UnitImageHeader.h"

#include <QFile>

#include <sys/stat.h>

#include <vips/vips8>

namespace {
// 8-bit and 16-bit band formats map to their width; every other band format, including int and
// float, reports 32.
int BitsOf(VipsBandFormat format) {
    switch (format) {
    case VIPS_FORMAT_UCHAR:
    case VIPS_FORMAT_CHAR:
        return 8;
    case VIPS_FORMAT_USHORT:
    case VIPS_FORMAT_SHORT:
        return 16;
    default:
        return 32;
    }
}

// get_typeof returns 0 when the header has no such field, so the fallback stands in for it.
int IntField(const vips::VImage& image, const char* name, int fallback) {
    return image.get_typeof(name) == 0 ? fallback : image.get_int(name);
}

TImageInfo InfoOf(const vips::VImage& image) {
    TImageInfo info;
    // Orientations 5 to 8 stand the picture on its side.
    const bool sideways = IntField(image, VIPS_META_ORIENTATION, 1) >= 5;
    // With orientation 6 and a stored 4000x3000 picture, the reported width is 3000 and the height
    // is 4000.
    info.OriginalWidth = sideways ? image.height() : image.width();
    info.OriginalHeight = sideways ? image.width() : image.height();
    info.BitsPerSample = BitsOf(image.format());
    info.SamplesPerPixel = image.bands();
    constexpr double MillimetresPerInch = 25.4;
    // libvips keeps resolution in pixels per millimetre, so 11.811 becomes 300 DPI.
    info.DpiX = image.xres() * MillimetresPerInch;
    info.DpiY = image.yres() * MillimetresPerInch;
    return info;
}
} // namespace

bool IsRegularFile(const QString& path) {
    // stat follows symbolic links, so a link to a regular file passes.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<TImageInfo> ReadImageHeader(const QString& path) {
    // The imaging library reads a trailing "[...]" as load options, which would open another
    // file than the one named.
    if (path.endsWith(QLatin1Char(']')) || !IsRegularFile(path))
        return std::nullopt;
    try {
        const vips::VImage image = vips::VImage::new_from_file(
            QFile::encodeName(path).constData(),
            vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const int pages = IntField(image, VIPS_META_N_PAGES, 1);
        // The product is taken in double so it cannot overflow int: one 10000x10000 page (1e8
        // pixels) passes, but 3 such pages (3e8) exceed MaxHeaderPixels.
        const double pixels = static_cast<double>(image.width()) * image.height();
        if (pages > MaxHeaderPages || pixels * pages > MaxHeaderPixels)
            return std::nullopt;
        return InfoOf(image);
    } catch (const vips::VError&) {
        return std::nullopt;
    }
}
