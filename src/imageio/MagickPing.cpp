/*
 * Pings a picture held in memory with ImageMagick. When the bytes alone do not identify the
 * format, it retries once with a format named by the file's extension. The helper only gives that
 * format for the listed types without a signature, so any other failure goes straight back to the
 * caller.
 */
#include "imageio/MagickPing.h"

#include <QFileInfo>
#include <QStringList>

#include <Magick++.h>

namespace {
// Empty for a file whose format must be found from its bytes alone.
std::string FormatWithoutSignature(const QString& path) {
    static const QStringList formats{QStringLiteral("TGA"), QStringLiteral("ICB"),
                                     QStringLiteral("VDA"), QStringLiteral("VST"),
                                     QStringLiteral("ICO"), QStringLiteral("CUR")};
    // Upper-casing the suffix lets "tga" and "Tga" match the list too.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    return formats.contains(suffix) ? suffix.toStdString() : std::string();
}
} // namespace

void PingMagick(Magick::Image& image, const QByteArray& bytes, const QString& path) {
    const Magick::Blob blob(bytes.constData(), static_cast<size_t>(bytes.size()));
    image.quiet(true);
    try {
        image.ping(blob);
    } catch (const Magick::Exception&) {
        const std::string format = FormatWithoutSignature(path);
        if (format.empty())
            throw;
        // A fresh image drops whatever the failed ping left behind, and it needs quiet set again.
        image = Magick::Image();
        image.quiet(true);
        image.magick(format);
        image.ping(blob);
    }
}
