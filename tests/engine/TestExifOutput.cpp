/*
 * Checks what happens to metadata when pictures are converted. EXIF and IPTC are carried into JPEG
 * and TIFF outputs or dropped when the options say so, the EXIF thumbnail is made from the output
 * picture, and camera orientation is applied to the pixels. Sources are either a small picture
 * given made-up tags through Exiv2 or shared camera photographs. Outputs are read back with
 * exiftool, as one process per tag or as one JSON run over many files, or with Exiv2 on the raw
 * bytes of each page of a TIFF document. The fixture's SetUp skips every test when exiftool cannot
 * be found.
 */
#include "engine/ImageManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <map>
#include <set>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {
QByteArray JpegOf(const vips::VImage& picture) {
    // Encodes to JPEG in memory. The bytes are copied into the QByteArray before the blob's
    // reference is dropped, after which its memory may be freed.
    VipsBlob* blob = picture.jpegsave_buffer();
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    QByteArray bytes(static_cast<const char*>(data), static_cast<int>(size));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

vips::VImage Plain(int width, int height, std::vector<double> rgb) {
    // Adding a three-element vector to a one-band black image gives three bands, each holding its
    // own constant.
    return (vips::VImage::black(width, height) + rgb)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

class ExifOutput : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    // Declared after host, and members are built in declaration order, so the host already exists
    // when the manager is given it.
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
        // A blue thumbnail on a red picture, so a thumbnail copied from the source can be told
        // apart from one made from the output.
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
        // Creates the output folder before converting; mkpath also succeeds when the folder
        // already exists.
        QDir().mkpath(job.DesFolder);
        // EXPECT rather than ASSERT, since a fatal assertion cannot return from a function that
        // returns a value. After a failure the name is still returned, and the later reads fail.
        EXPECT_EQ(engine.ConvertImages(job).Converted, 1);
        return job.DesFiles[0];
    }

    static QString Tag(const QString& file, const QString& tag) {
        // -s3 prints the bare value, so an absent tag gives an empty string.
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
    // -b writes the thumbnail's raw JPEG bytes to standard output; they are saved to a file so
    // MeanColour can read them.
    extract.start(QStringLiteral("exiftool"),
                  {QStringLiteral("-b"), QStringLiteral("-ThumbnailImage"), output});
    ASSERT_TRUE(extract.waitForFinished());
    QFile file(path(QStringLiteral("thumb.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(extract.readAllStandardOutput());
    file.close();
    const std::vector<double> mean = MeanColour(file.fileName());
    ASSERT_EQ(mean.size(), 3u);
    // Red high and blue low; the source's blue thumbnail would fail both checks.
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

std::string JsonText(const QJsonValue& value) {
    // Wrapped in an array so any value, including a string or a number, becomes a whole JSON
    // document whose compact text can be compared.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// What exiftool reads from the EXIF blocks of the files, per file: group:tag to value. Other
// blocks (JFIF, ICC, XMP, IPTC) and what exiftool derives or knows of the file itself are
// left out. One run for all files: exiftool takes long to start.
std::map<QString, QJsonObject> ExifTags(const QStringList& files) {
    // Key prefixes of the groups left out; a key is dropped when it starts with any of them.
    static const QStringList others{
        QStringLiteral("SourceFile"), QStringLiteral("System:"),    QStringLiteral("File:"),
        QStringLiteral("ExifTool:"),  QStringLiteral("Composite:"), QStringLiteral("JFIF:"),
        QStringLiteral("ICC"),        QStringLiteral("XMP"),        QStringLiteral("IPTC:"),
        QStringLiteral("Photoshop:"), QStringLiteral("Adobe:")};
    // -j gives one JSON object per file, -G1 prefixes each key with its group, such as IFD0: or
    // ExifIFD:, and -n gives numbers rather than printed text.
    const QJsonArray all =
        QJsonDocument::fromJson(
            Tool(QStringLiteral("exiftool"),
                 QStringList{QStringLiteral("-j"), QStringLiteral("-G1"), QStringLiteral("-n")} +
                     files)
                .toUtf8())
            .array();
    std::map<QString, QJsonObject> tags;
    for (const QJsonValue& file : all) {
        const QJsonObject read = file.toObject();
        QJsonObject exif;
        for (auto it = read.begin(); it != read.end(); ++it) {
            const bool other = std::any_of(others.begin(), others.end(), [&](const QString& p) {
                return it.key().startsWith(p);
            });
            if (!other)
                exif.insert(it.key(), it.value());
        }
        // Keyed by the path exiftool reports; callers look files up with the very strings they
        // passed, and at() throws if they differ.
        tags[read.value(QStringLiteral("SourceFile")).toString()] = exif;
    }
    return tags;
}

// Kept EXIF is the source's, value for value, on real camera files: only the tags that must
// describe the output differ (orientation, pixel size, resolution, the thumbnail made anew,
// and in a TIFF the layout of its own pixels, which carries no thumbnail).
TEST_F(ExifOutput, KeptExifIsTheSourcesExactly) {
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty() ||
        SharedPhoto(QStringLiteral("Canon_40D.jpg")).isEmpty())
        GTEST_SKIP() << "no exiftool or no shared camera photographs";
    // Tags that describe the output itself and may rightly differ from the source.
    const std::set<QString> output{
        QStringLiteral("IFD0:Orientation"),       QStringLiteral("IFD0:XResolution"),
        QStringLiteral("IFD0:YResolution"),       QStringLiteral("IFD0:ResolutionUnit"),
        QStringLiteral("ExifIFD:ExifImageWidth"), QStringLiteral("ExifIFD:ExifImageHeight")};
    const std::set<QString> thumbnail{
        QStringLiteral("IFD1:ThumbnailImage"),   QStringLiteral("IFD1:ThumbnailOffset"),
        QStringLiteral("IFD1:ThumbnailLength"),  QStringLiteral("IFD1:Orientation"),
        QStringLiteral("IFD1:YCbCrPositioning"), QStringLiteral("IFD1:Compression")};
    // A thumbnail directory needs a resolution; where the source's has none, 72 dpi is given.
    const std::set<QString> thumbnailResolution{QStringLiteral("IFD1:XResolution"),
                                                QStringLiteral("IFD1:YResolution"),
                                                QStringLiteral("IFD1:ResolutionUnit")};
    const std::set<QString> tiffLayout{QStringLiteral("IFD0:ImageWidth"),
                                       QStringLiteral("IFD0:ImageHeight"),
                                       QStringLiteral("IFD0:BitsPerSample"),
                                       QStringLiteral("IFD0:Compression"),
                                       QStringLiteral("IFD0:PhotometricInterpretation"),
                                       QStringLiteral("IFD0:StripOffsets"),
                                       QStringLiteral("IFD0:RowsPerStrip"),
                                       QStringLiteral("IFD0:StripByteCounts"),
                                       QStringLiteral("IFD0:SamplesPerPixel"),
                                       QStringLiteral("IFD0:PlanarConfiguration"),
                                       QStringLiteral("IFD0:Predictor"),
                                       QStringLiteral("IFD0:YCbCrPositioning")};
    const struct {
        const char* File;
        // Tags that tell where something lies in the file, or that exiftool reads only from
        // the output because the source's maker note points off by some bytes.
        std::set<QString> Moved;
    } cases[] = {{"Canon_40D.jpg", {}},
                 {"Canon_40D_photoshop_import.jpg", {}},
                 {"Canon_DIGITAL_IXUS_400.jpg", {}},
                 {"Canon_PowerShot_S40.jpg", {}},
                 {"Fujifilm_FinePix6900ZOOM.jpg", {}},
                 {"Fujifilm_FinePix_E500.jpg", {}},
                 {"Kodak_CX7530.jpg", {}},
                 {"Konica_Minolta_DiMAGE_Z3.jpg", {QStringLiteral("Minolta:PreviewImageStart")}},
                 {"Nikon_COOLPIX_P1.jpg", {}},
                 {"Nikon_D70.jpg", {}},
                 {"Olympus_C8080WZ.jpg", {}},
                 {"Panasonic_DMC-FZ30.jpg", {QStringLiteral("Panasonic:DataDump")}},
                 {"Pentax_K10D.jpg", {}},
                 {"Reconyx_HC500_Hyperfire.jpg", {}},
                 {"Ricoh_Caplio_RR330.jpg", {}},
                 {"Samsung_Digimax_i50_MP3.jpg", {}},
                 {"Sony_HDR-HC3.jpg", {}},
                 {"WWL_(Polaroid)_ION230.jpg", {}}};
    const std::pair<TImageFormat, TFormatInfo> formats[] = {{ifJpg, TJpgFormatInfo{}},
                                                            {ifTiff, TTiffFormatInfo{}}};
    // Three entries per case: the source, then its JPEG and its TIFF output, in the order of
    // formats. The indexes i * 3 and i * 3 + 1 + f below rely on this order.
    QStringList files;
    for (const auto& c : cases) {
        files << SharedPhoto(QString::fromLatin1(c.File));
        ASSERT_FALSE(files.back().isEmpty()) << c.File;
        for (const auto& [format, options] : formats)
            files << Convert(files.back(), format, options);
    }
    const std::map<QString, QJsonObject> tags = ExifTags(files);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const QJsonObject before = tags.at(files[int(i) * 3]);
        const QStringList beforeKeys = before.keys();
        // The source's IFD1 directory holds its thumbnail; only then is a new thumbnail expected.
        const bool hadThumbnail =
            std::any_of(beforeKeys.begin(), beforeKeys.end(),
                        [](const QString& key) { return key.startsWith(QStringLiteral("IFD1:")); });
        for (int f = 0; f < 2; ++f) {
            const TImageFormat format = formats[f].first;
            SCOPED_TRACE(testing::Message()
                         << c.File << " to " << GetFormatExt(format).toStdString());
            const QJsonObject after = tags.at(files[int(i) * 3 + 1 + f]);
            std::set<QString> keys;
            for (const QJsonObject* read : {&before, &after})
                for (auto it = read->begin(); it != read->end(); ++it)
                    keys.insert(it.key());
            for (const QString& key : keys) {
                // A thumbnail is made anew only where the source has one.
                const bool remade =
                    hadThumbnail && (thumbnail.count(key) ||
                                     (thumbnailResolution.count(key) && !before.contains(key)));
                // For a JPEG, only the remade thumbnail tags are excused. For a TIFF, the pixel
                // layout and every IFD1 tag are excused, besides the output tags and the case's
                // own moved tags.
                const bool listed = output.count(key) || c.Moved.count(key) ||
                                    (format == ifJpg ? remade
                                                     : tiffLayout.count(key) ||
                                                           key.startsWith(QStringLiteral("IFD1:")));
                if (!listed) {
                    // Values are compared by their compact JSON text, with the tag's name in the
                    // message on failure.
                    EXPECT_EQ(JsonText(before.value(key)), JsonText(after.value(key)))
                        << key.toStdString();
                }
            }
        }
    }
}

// The EXIF of one page of a TIFF, read as if it were the file's first: the header is pointed
// at the page's directory.
Exiv2::ExifData PageExif(QByteArray tiff, int page) {
    // Assembles n bytes from i, least significant first, as a little-endian TIFF stores them, so
    // the file must be little-endian.
    const auto at = [&](qsizetype i, int n) {
        uint32_t value = 0;
        for (int k = n - 1; k >= 0; --k)
            value = (value << 8) | static_cast<uint8_t>(tiff[i + k]);
        return value;
    };
    // The header's first-directory offset lies at byte 4. Each directory holds a 2-byte entry
    // count, 12 bytes per entry, then the offset of the next one, so a directory at 8 with 20
    // entries has its next offset at byte 250.
    uint32_t ifd = at(4, 4);
    for (int i = 0; i < page; ++i)
        ifd = at(ifd + 2 + 12 * at(ifd, 2), 4);
    // Writes the found offset back into the header, least significant byte first, so the parser
    // takes that page as the first. The tiff buffer is a by-value copy, so the caller's bytes are
    // unchanged.
    for (int k = 0; k < 4; ++k)
        tiff[4 + k] = static_cast<char>(ifd >> (8 * k));
    Exiv2::ExifData exif;
    Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(tiff.constData()),
                              tiff.size());
    return exif;
}

// Every page of a one-document TIFF keeps its source's EXIF, GPS and interoperability tags with
// their types and exact values (rationals as the camera wrote them); the first page also its
// maker note.
TEST_F(ExifOutput, EveryTiffPageKeepsItsSourcesExifExactly) {
    const QStringList sources{SharedPhoto(QStringLiteral("Canon_40D.jpg")),
                              SharedPhoto(QStringLiteral("Nikon_D70.jpg")),
                              SharedPhoto(QStringLiteral("Pentax_K10D.jpg")),
                              SharedPhoto(QStringLiteral("Sony_HDR-HC3.jpg"))};
    if (sources.contains(QString()))
        GTEST_SKIP() << "no shared camera photographs";
    const TConvertInfo job =
        DocumentJob(sources, home.path(), ifTiff, TTiffFormatInfo{}, QStringLiteral("doc"));
    ASSERT_EQ(engine.ConvertImages(job).Converted, sources.size());
    QFile file(path(QStringLiteral("doc.tif")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray tiff = file.readAll();
    // Only these groups are compared tag by tag; Image-level tags other than Model are not checked
    // here.
    const std::set<std::string> groups{"Photo", "GPSInfo", "Iop"};
    // The output's own size, and where things lie in the file.
    const std::set<std::string> output{"Exif.Photo.PixelXDimension", "Exif.Photo.PixelYDimension",
                                       "Exif.Photo.MakerNote", "Exif.Photo.InteroperabilityTag"};
    // The document's pages follow the order of the sources, so page p is compared with source p.
    for (int page = 0; page < sources.size(); ++page) {
        SCOPED_TRACE(sources[page].toStdString());
        auto source = Exiv2::ImageFactory::open(sources[page].toStdString());
        source->readMetadata();
        const Exiv2::ExifData written = PageExif(tiff, page);
        EXPECT_EQ(written.findKey(Exiv2::ExifKey("Exif.Image.Model"))->toString(),
                  source->exifData().findKey(Exiv2::ExifKey("Exif.Image.Model"))->toString());
        int kept = 0;
        for (const Exiv2::Exifdatum& datum : source->exifData()) {
            if (!groups.count(datum.groupName()) || output.count(datum.key()))
                continue;
            const auto it = written.findKey(Exiv2::ExifKey(datum.key()));
            ASSERT_NE(it, written.end()) << datum.key();
            EXPECT_EQ(it->typeId(), datum.typeId()) << datum.key();
            EXPECT_EQ(it->toString(), datum.toString()) << datum.key();
            ++kept;
        }
        // More than ten compared tags, so the test cannot pass with almost nothing checked.
        EXPECT_GT(kept, 10);
    }
}

TEST_F(ExifOutput, CameraOrientationIsAppliedOnLoad) {
    const QString turned = SharedPhoto(QStringLiteral("orientation/landscape_6.jpg"));
    const QString upright = SharedPhoto(QStringLiteral("orientation/landscape_1.jpg"));
    if (turned.isEmpty() || upright.isEmpty())
        GTEST_SKIP() << "no shared test photographs";
    const QString output = Convert(turned, ifJpg, TJpgFormatInfo{});
    // Orientation 6 is applied to the pixels, so the output is marked as upright.
    EXPECT_EQ(Tag(output, QStringLiteral("Orientation")), QStringLiteral("Horizontal (normal)"));
    const vips::VImage a = vips::VImage::new_from_file(output.toUtf8().constData());
    const vips::VImage b = vips::VImage::new_from_file(upright.toUtf8().constData());
    // Once turned upright, the output must have the same size as the upright reference photograph.
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    // Photographed separately, so not equal; but much closer upright than mirrored.
    EXPECT_LT((a - b).abs().avg(), 0.5 * (a.fliphor() - b).abs().avg());
}
} // namespace
