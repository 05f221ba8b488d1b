#include "engine/UnitTImageManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {
QByteArray JpegOf(const vips::VImage& picture) {
    VipsBlob* blob = picture.jpegsave_buffer();
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    QByteArray bytes(static_cast<const char*>(data), static_cast<int>(size));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

vips::VImage Plain(int width, int height, std::vector<double> rgb) {
    return (vips::VImage::black(width, height) + rgb)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

class ExifOutput : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TKoImageManager engine{host};

    // Every check reads the outputs with exiftool; without it an absent tag proves nothing.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
            GTEST_SKIP() << "exiftool is not installed";
    }

    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    // A red photograph whose EXIF thumbnail is blue, with a camera model and a caption.
    QString Photo() {
        const QString file =
            SavePicture(Plain(200, 150, {220, 20, 20}), path(QStringLiteral("red.jpg")));
        auto image = Exiv2::ImageFactory::open(file.toStdString());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Model"] = "TestCam";
        exif["Exif.Image.Orientation"] = uint16_t(1);
        exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
        const QByteArray blue = JpegOf(Plain(40, 30, {20, 20, 220}));
        Exiv2::ExifThumb(exif).setJpegThumbnail(
            reinterpret_cast<const Exiv2::byte*>(blue.constData()), blue.size());
        Exiv2::IptcData iptc;
        iptc["Iptc.Application2.Caption"] = "Sea";
        image->setExifData(exif);
        image->setIptcData(iptc);
        image->writeMetadata();
        return file;
    }

    QString Convert(const QString& source, TImageFormat format, TFormatInfo options) {
        const TConvertInfo job =
            SeparateJob({source}, path(QStringLiteral("out")), format, std::move(options));
        QDir().mkpath(job.DesFolder);
        EXPECT_EQ(engine.ConvertImages(job).Converted, 1);
        return job.DesFiles[0];
    }

    static QString Tag(const QString& file, const QString& tag) {
        return Tool(QStringLiteral("exiftool"),
                    {QStringLiteral("-s3"), QStringLiteral("-") + tag, file})
            .trimmed();
    }
};

TEST_F(ExifOutput, KeptExifGetsAThumbnailOfTheOutputPicture) {
    const QString output = Convert(Photo(), ifJpg, TJpgFormatInfo{});
    EXPECT_EQ(Tag(output, QStringLiteral("Model")), QStringLiteral("TestCam"));
    EXPECT_EQ(Tag(output, QStringLiteral("ExposureTime")), QStringLiteral("1/250"));
    EXPECT_EQ(Tag(output, QStringLiteral("Caption-Abstract")), QStringLiteral("Sea"));
    QProcess extract;
    extract.start(QStringLiteral("exiftool"),
                  {QStringLiteral("-b"), QStringLiteral("-ThumbnailImage"), output});
    ASSERT_TRUE(extract.waitForFinished());
    QFile file(path(QStringLiteral("thumb.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(extract.readAllStandardOutput());
    file.close();
    const std::vector<double> mean = MeanColour(file.fileName());
    ASSERT_EQ(mean.size(), 3u);
    EXPECT_GT(mean[0], 150);
    EXPECT_LT(mean[2], 80);
}

TEST_F(ExifOutput, BlocksNotKeptAreDropped) {
    TJpgFormatInfo options;
    options.KeepExif = false;
    options.KeepIptc = false;
    const QString output = Convert(Photo(), ifJpg, options);
    // The tool read the file: only the blocks are gone.
    ASSERT_EQ(Tag(output, QStringLiteral("ImageWidth")), QStringLiteral("200"));
    EXPECT_TRUE(Tag(output, QStringLiteral("Model")).isEmpty());
    EXPECT_TRUE(Tag(output, QStringLiteral("Caption-Abstract")).isEmpty());
    EXPECT_TRUE(Tag(output, QStringLiteral("ThumbnailLength")).isEmpty());
}

TEST_F(ExifOutput, TiffCarriesExifAndIptc) {
    const QString output = Convert(Photo(), ifTiff, TTiffFormatInfo{});
    EXPECT_EQ(Tag(output, QStringLiteral("Model")), QStringLiteral("TestCam"));
    EXPECT_EQ(Tag(output, QStringLiteral("ExposureTime")), QStringLiteral("1/250"));
    EXPECT_EQ(Tag(output, QStringLiteral("Caption-Abstract")), QStringLiteral("Sea"));
}

TEST_F(ExifOutput, CameraOrientationIsAppliedOnLoad) {
    const QString turned = SharedPhoto(QStringLiteral("orientation/landscape_6.jpg"));
    const QString upright = SharedPhoto(QStringLiteral("orientation/landscape_1.jpg"));
    if (turned.isEmpty() || upright.isEmpty())
        GTEST_SKIP() << "no shared test photographs";
    const QString output = Convert(turned, ifJpg, TJpgFormatInfo{});
    EXPECT_EQ(Tag(output, QStringLiteral("Orientation")), QStringLiteral("Horizontal (normal)"));
    const vips::VImage a = vips::VImage::new_from_file(output.toUtf8().constData());
    const vips::VImage b = vips::VImage::new_from_file(upright.toUtf8().constData());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    // Photographed separately, so not equal; but much closer upright than mirrored.
    EXPECT_LT((a - b).abs().avg(), 0.5 * (a.fliphor() - b).abs().avg());
}
} // namespace
