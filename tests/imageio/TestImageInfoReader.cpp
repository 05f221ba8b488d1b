/*
 * Checks ReadImageInfo, which reads a picture's size, depth, resolution and EXIF facts, against
 * several sources. Camera photographs are compared with what the exiftool program reports, with
 * the EXIF facts passed through TKoPictureInfoManager's wildcards. Pictures built in memory with
 * libvips or ImageMagick cover formats, depths and resolutions. Unreadable paths must give the
 * defaults with ok false, and broken JPEGs are read on a thread under a time bound. Tests whose
 * sample files or exiftool are absent skip instead of failing.
 */
#include "imageio/ImageInfoReader.h"

#include "rename/PicInfoManager.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <vips/vips8>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <thread>
#include <utility>

namespace {
using namespace std::chrono_literals;

QString CameraFolder() {
    // An unset variable gives an empty string, so the folder becomes "/camera", and the tests that
    // find no files there skip.
    return qEnvironmentVariable("ORVELLE_SHARED_DATA") + QStringLiteral("/camera");
}

QStringList CameraFiles(const QString& folder) {
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
        files << folder + QLatin1Char('/') + name;
    return files;
}

// What exiftool reads from the files, one object per file, numbers unconverted.
QJsonArray ExifToolRead(const QStringList& files) {
    QProcess exiftool;
    // -j prints a JSON array with one object per file that carries SourceFile; -n keeps the raw
    // numbers, so ExposureTime is a decimal of seconds and Orientation a number from 1 to 8.
    exiftool.start(
        QStringLiteral("exiftool"),
        QStringList{QStringLiteral("-j"), QStringLiteral("-n"), QStringLiteral("-EXIF:Model"),
                    QStringLiteral("-EXIF:FNumber"), QStringLiteral("-EXIF:ExposureTime"),
                    QStringLiteral("-EXIF:FocalLength"), QStringLiteral("-EXIF:DateTimeOriginal"),
                    QStringLiteral("-EXIF:Orientation"), QStringLiteral("-File:ImageWidth"),
                    QStringLiteral("-File:ImageHeight")} +
            files);
    // One minute for the whole batch; a timeout gives an empty array, which the size check in the
    // test then reports.
    if (!exiftool.waitForFinished(60000))
        return {};
    return QJsonDocument::fromJson(exiftool.readAllStandardOutput()).array();
}

QString ExpectedDecimal(const QJsonValue& value) {
    // An absent tag becomes "-1", the text the wildcards are expected to give for a missing
    // number; 15 significant digits print a value such as 2.8 without rounding noise.
    return value.isUndefined() ? QStringLiteral("-1") : QString::number(value.toDouble(), 'g', 15);
}

QString ExpectedExposure(const QJsonValue& value) {
    if (value.isUndefined())
        return QStringLiteral("-1");
    // The exposure is written as 1 over the rounded reciprocal: 0.004 s gives 1/250, and 0.0166 s
    // gives 1/60 since 1/0.0166 is about 60.2.
    return QStringLiteral("1/") + QString::number(std::llround(1.0 / value.toDouble()));
}

QString ExpectedDate(const QJsonValue& value, const QDate& absent) {
    // An absent or malformed date parses to an invalid QDateTime, so the fallback date stands in:
    // with no DateTimeOriginal the result is 03/07/2024.
    const QDateTime taken =
        QDateTime::fromString(value.toString(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return (taken.isValid() ? taken.date() : absent).toString(QStringLiteral("MM/dd/yyyy"));
}

TEST(ImageInfoReader, CameraPhotographsAgreeWithExifTool) {
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QStringList files = CameraFiles(CameraFolder());
    if (files.isEmpty())
        GTEST_SKIP() << "no camera photographs under " << CameraFolder().toStdString();
    const QJsonArray expected = ExifToolRead(files);
    // One JSON object per file is needed for the loop below to cover every photograph.
    ASSERT_EQ(expected.size(), files.size());

    const QDate absent(2024, 3, 7);
    TKoPictureInfoManager wildcards;
    // A fixed clock makes the date wildcard's fallback predictable, and ExpectedDate uses the same
    // absent date.
    wildcards.SetClock([&] { return QDateTime(absent, QTime(9, 8, 5)); });
    const QString tokens = QStringLiteral("{EXIF_Model}|{EXIF_FNumber}|{EXIF_ExposureTime}|"
                                          "{EXIF_FocalLength}|{EXIF_DateOriginal}");
    for (const QJsonValue& entry : expected) {
        const QJsonObject tags = entry.toObject();
        const QString path = tags[QStringLiteral("SourceFile")].toString();
        SCOPED_TRACE(path.toStdString());
        bool ok = false;
        const TImageInfo image = ReadImageInfo(path, &ok);
        ASSERT_TRUE(ok);

        const QString model = tags[QStringLiteral("Model")].toVariant().toString();
        const QString want =
            QStringList{model, ExpectedDecimal(tags[QStringLiteral("FNumber")]),
                        ExpectedExposure(tags[QStringLiteral("ExposureTime")]),
                        ExpectedDecimal(tags[QStringLiteral("FocalLength")]),
                        ExpectedDate(tags[QStringLiteral("DateTimeOriginal")], absent)}
                .join(QLatin1Char('|'));
        // The wildcards are filled from the TImageInfo alone, with the other sources null, so the
        // comparison is of ReadImageInfo's own EXIF fields.
        EXPECT_EQ(wildcards.ReplaceWildCard(tokens, &image, nullptr, nullptr, path), want);

        const int orientation = tags[QStringLiteral("Orientation")].toInt(1);
        // EXIF orientations 5 to 8 turn the picture a quarter, so the upright size swaps the
        // stored sides: a 4000 x 3000 file with orientation 6 must read as 3000 x 4000. An absent
        // tag counts as 1.
        const bool turned = orientation >= 5 && orientation <= 8;
        const int width = tags[QStringLiteral("ImageWidth")].toInt();
        const int height = tags[QStringLiteral("ImageHeight")].toInt();
        EXPECT_EQ(QSize(image.OriginalWidth, image.OriginalHeight),
                  turned ? QSize(height, width) : QSize(width, height));
    }
}

TEST(ImageInfoReader, EightOrientationsReportTheUprightSize) {
    const QString folder = CameraFolder() + QStringLiteral("/orientation");
    const QStringList files = CameraFiles(folder);
    if (files.isEmpty())
        GTEST_SKIP() << "no orientation samples";
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const TImageInfo image = ReadImageInfo(path);
        // The expected shape comes from the file name: a name starting with "landscape" must read
        // wider than tall once orientation is applied.
        const bool landscape = QFileInfo(path).fileName().startsWith(QStringLiteral("landscape"));
        EXPECT_EQ(image.OriginalWidth > image.OriginalHeight, landscape);
    }
}

QByteArray SmallBmp(quint32 pixelsPerMetre) {
    // 3 x 2 pixels, 24 bits, bottom-up rows padded to 4 bytes.
    QByteArray bmp("BM", 2);
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&](quint16 v) {
        bmp.append(static_cast<char>(v & 0xFF));
        bmp.append(static_cast<char>(v >> 8));
    };
    // File size: the 14-byte file header and the 40-byte info header make 54, plus 24 bytes of
    // pixels.
    u32(54 + 24);
    u32(0);
    u32(54);
    u32(40);
    u32(3);
    // A positive height means the rows are stored bottom-up.
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(24);
    // Pixels per metre: 11811 x 0.0254 is about 300 dpi, while 0 names no resolution, which the
    // tests expect as 72.
    u32(pixelsPerMetre);
    u32(pixelsPerMetre);
    u32(0);
    u32(0);
    // Two rows of 3 pixels x 3 bytes = 9 bytes, each padded to 12, make the 24 bytes, all of one
    // grey.
    bmp.append(QByteArray(24, '\x7f'));
    return bmp;
}

// Formats that only ImageMagick writes, such as Targa and Windows icons.
QByteArray MagickBytes(const vips::VImage& picture, const char* format) {
    // The caller holds a reference to the returned blob, so its bytes are copied into the
    // QByteArray before the reference is dropped.
    VipsBlob* blob = picture.magicksave_buffer(vips::VImage::option()->set("format", format));
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

TEST(ImageInfoReader, PicturesBuiltInCode) {
    using vips::VImage;
    // All-black pictures are enough, since only size, bands, depth and resolution are checked.
    const VImage rgb = VImage::black(40, 30, VImage::option()->set("bands", 3));
    const VImage grey16 =
        VImage::black(20, 10)
            .cast(VIPS_FORMAT_USHORT)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
    const VImage rgb16 =
        rgb.cast(VIPS_FORMAT_USHORT)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
    const VImage bilevel = SolidPicture(16, 8, {0});
    struct Case {
        const char* Name;
        const char* FileName;
        QByteArray Bytes;
        QSize Size;
        int BitDepth;
        int Dpi;
    };
    // The expected depth is BitsPerSample x SamplesPerPixel: 8 x 3 = 24 for RGB, 8 x 4 = 32 with
    // alpha and 16 x 3 = 48 for 16-bit RGB. libvips keeps xres in pixels per millimetre, hence 300
    // / 25.4 for 300 dpi.
    const Case cases[] = {
        {"jpeg at 300 dpi",
         "a.jpg",
         EncodedBytes(rgb.copy(VImage::option()->set("xres", 300 / 25.4)->set("yres", 300 / 25.4)),
                      ".jpg", nullptr),
         {40, 30},
         24,
         300},
        {"png with alpha",
         "b.png",
         EncodedBytes(rgb.bandjoin_const({255}), ".png", nullptr),
         {40, 30},
         32,
         72},
        {"palette png",
         "c.png",
         EncodedBytes(rgb, ".png", VImage::option()->set("palette", true)),
         {40, 30},
         8,
         72},
        {"16-bit grey tiff", "d.tif", EncodedBytes(grey16, ".tif", nullptr), {20, 10}, 16, 72},
        {"bmp through the fallback reader", "e.bmp", SmallBmp(11811), {3, 2}, 24, 300},
        // Depths as the files store them, and files that name no resolution.
        {"16-bit rgb png", "f.png", EncodedBytes(rgb16, ".png", nullptr), {40, 30}, 48, 72},
        {"bilevel png",
         "g.png",
         EncodedBytes(bilevel, ".png", VImage::option()->set("bitdepth", 1)),
         {16, 8},
         1,
         72},
        {"2-bit grey png",
         "h.png",
         EncodedBytes(bilevel, ".png", VImage::option()->set("bitdepth", 2)),
         {16, 8},
         2,
         72},
        {"bilevel tiff",
         "i.tif",
         EncodedBytes(bilevel, ".tif", VImage::option()->set("bitdepth", 1)),
         {16, 8},
         1,
         72},
        {"two-colour gif", "j.gif", EncodedBytes(bilevel, ".gif", nullptr), {16, 8}, 1, 72},
        {"bmp without resolution", "k.bmp", SmallBmp(0), {3, 2}, 24, 72},
        // No signature: the extension names the format.
        {"targa", "l.tga", MagickBytes(rgb, "TGA"), {40, 30}, 24, 72},
        {"icon", "m.ico", MagickBytes(rgb.bandjoin_const({255}), "ICO"), {40, 30}, 32, 72},
    };
    TTempHome home;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each file keeps the case's name, so the extension is all that identifies the Targa and
        // icon files.
        const QString path = home.writeFile(QString::fromLatin1(c.FileName), c.Bytes);
        bool ok = false;
        const TImageInfo image = ReadImageInfo(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(QSize(image.OriginalWidth, image.OriginalHeight), c.Size);
        EXPECT_EQ(image.BitsPerSample * image.SamplesPerPixel, c.BitDepth);
        EXPECT_EQ(image.DpiX, c.Dpi);
        // None of these pictures carries EXIF, so the model stays empty and the f-number keeps its
        // -1 default.
        EXPECT_TRUE(image.EXIF_Model.isEmpty());
        EXPECT_EQ(image.EXIF_FNumber, -1);
    }
}

TEST(ImageInfoReader, WhatCannotBeReadGivesTheDefaults) {
    TTempHome home;
    const QString fifo = home.path() + QStringLiteral("/pipe.jpg");
    // A FIFO with no writer blocks a reading open, so the test would hang if ReadImageInfo opened
    // it that way; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* Name;
        QString Path;
    } cases[] = {
        {"missing", home.path() + QStringLiteral("/none.jpg")},
        {"folder", home.path()},
        {"fifo, never opened for a blocking read", fifo},
        {"empty", home.writeFile(QStringLiteral("empty.jpg"))},
        {"text", home.writeFile(QStringLiteral("text.jpg"), "not a picture at all")},
        {"truncated jpeg",
         home.writeFile(QStringLiteral("cut.jpg"), QByteArray("\xFF\xD8\xFF", 3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // ok starts true, so the expectation proves ReadImageInfo sets it false instead of leaving
        // it as it was.
        bool ok = true;
        const TImageInfo image = ReadImageInfo(c.Path, &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(image.OriginalWidth, 0);
        EXPECT_EQ(image.EXIF_ExposureTime, -1);
    }
}

// Reads on a thread of its own; nullopt when the read is still going after the bound.
std::optional<std::pair<bool, TImageInfo>> ReadWithin(const QString& path,
                                                      std::chrono::seconds bound) {
    // The lambda captures the path by value because the thread may outlive this call.
    std::packaged_task<std::pair<bool, TImageInfo>()> read([path] {
        bool ok = false;
        TImageInfo image = ReadImageInfo(path, &ok);
        return std::pair{ok, image};
    });
    std::future<std::pair<bool, TImageInfo>> result = read.get_future();
    // A read that hangs is left behind: the test fails instead of the whole run stalling.
    std::thread(std::move(read)).detach();
    // Waiting on the future, not on the thread, is what lets the bound apply; a ready result is
    // then taken with get.
    if (result.wait_for(bound) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}

// Photographs broken in their data. What is accepted carries the facts exiftool reads from
// the header; nothing takes long.
TEST(ImageInfoReader, BrokenFilesGiveTheirFactsAndNeverHang) {
    const struct {
        const char* Name;
        bool Ok;
        int Width, Height;
        const char* Model;
    } cases[] = {
        {"invalid/image00971.jpg", true, 636, 227, ""},
        {"invalid/image01088.jpg", true, 425, 120, ""},
        {"invalid/image01137.jpg", true, 88, 64, ""},
        {"invalid/image01551.jpg", true, 61, 58, ""},
        {"invalid/image01713.jpg", true, 49, 500, ""},
        {"invalid/image01980.jpg", true, 284, 25, ""},
        {"invalid/image02206.jpg", true, 65, 65, ""},
        {"corrupted.jpg", true, 3648, 2736, "u1020,S1020"},
    };
    for (const auto& c : cases) {
        // Every sample is looked for before any is read, so a partial set skips the whole test
        // instead of failing part way.
        if (!QFileInfo::exists(CameraFolder() + QLatin1Char('/') + QLatin1String(c.Name)))
            GTEST_SKIP() << "no " << c.Name << " under " << CameraFolder().toStdString();
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto read =
            ReadWithin(CameraFolder() + QLatin1Char('/') + QLatin1String(c.Name), 30s);
        // ASSERT ends the test at the first read still running, since the remaining reads could
        // hang as well.
        ASSERT_TRUE(read.has_value()) << "still reading after 30 s";
        const auto& [ok, image] = *read;
        EXPECT_EQ(ok, c.Ok);
        EXPECT_EQ(image.OriginalWidth, c.Width);
        EXPECT_EQ(image.OriginalHeight, c.Height);
        // Only the last sample keeps a camera model from its header; the others expect an empty
        // one.
        EXPECT_EQ(image.EXIF_Model, QLatin1String(c.Model));
    }
}
} // namespace
