#pragma once

#include "support/TestPictures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <vips/vips8>

// Small pictures made in code, encoded by the suffix (".jpg", ".png", ".tif").
inline QByteArray ImageBytes(const char* suffix = ".jpg", int width = 40, int height = 30) {
    return EncodedBytes(
        (vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)) + 128)
            .cast(VIPS_FORMAT_UCHAR),
        suffix);
}

inline QString WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// A picture whose encoding follows the extension (JPEG for any other).
inline QString WriteImage(const QString& path, int width = 40, int height = 30) {
    const QString ext = QFileInfo(path).suffix().toLower();
    const char* suffix = ext.startsWith(QLatin1String("tif")) ? ".tif"
                         : ext == QLatin1String("png")        ? ".png"
                                                              : ".jpg";
    return WriteBytes(path, ImageBytes(suffix, width, height));
}
