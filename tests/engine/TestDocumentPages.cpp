/*
 * Checks that every page reaches its output. Single-band sources of several kinds go through each
 * PDF compression, sources of many pages are split into a file per page or gathered into one
 * document, and a broken source is left out of a document. Page counts are read back from the
 * written files by pdfinfo, tiffinfo and gifsicle, each wrapped in a helper that turns the tool's
 * text into a number. The tests expect the host to receive no messages, or exactly one naming the
 * broken file.
 */
#include "EngineRunFixture.h"
#include "imageio/PdfImageStream.h"
#include "support/PictureFiles.h"
#include "support/TestPrinters.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
using vips::VImage;

int PdfPages(const QString& file) {
    // Reads the count from pdfinfo's Pages line; with no match the empty capture converts to 0.
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(Tool(QStringLiteral("pdfinfo"), {file})).captured(1).toInt();
}

int TiffPages(const QString& file) {
    // tiffinfo prints one Image Width line per directory, so counting them gives the page count.
    return static_cast<int>(
        Tool(QStringLiteral("tiffinfo"), {file}).count(QStringLiteral("Image Width")));
}

int GifFrames(const QString& file) {
    // gifsicle's info gives the frame count as "N image" or "N images".
    const QRegularExpression images(QStringLiteral("(\\d+) images?"));
    return images.match(Tool(QStringLiteral("gifsicle"), {QStringLiteral("--info"), file}))
        .captured(1)
        .toInt();
}

class DocumentPages : public TEngineRun {
protected:
    // Single-band sources of every kind, grey rather than black and white, and the pictures
    // the fax codes suit or do not suit.
    QStringList sources() const {
        const VImage grey = Gradient(64, 48).colourspace(VIPS_INTERPRETATION_B_W);
        // Multiplying by 257 spreads 0..255 over the full 16-bit range, so 255 becomes 65535.
        const VImage grey16 =
            (grey.cast(VIPS_FORMAT_USHORT) * 257)
                .cast(VIPS_FORMAT_USHORT)
                .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_GREY16));
        // The threshold leaves only 0 and 255, a truly bilevel picture. The colour JPEG at the end
        // is the one source with three bands.
        const VImage bilevel =
            (grey > 128).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
        return {SavePicture(grey, in(QStringLiteral("grey.jpg"))),
                SavePicture(grey, in(QStringLiteral("grey8.png"))),
                SavePicture(grey16, in(QStringLiteral("grey16.png"))),
                SavePicture(grey, in(QStringLiteral("grey.tif"))),
                SavePicture(bilevel, in(QStringLiteral("bilevel.png"))),
                SavePicture(Gradient(64, 48), in(QStringLiteral("colour.jpg")))};
    }
};

TEST_F(DocumentPages, EveryPdfCompressionGivesEverySourceItsPage) {
    const QStringList files = sources();
    // Each compression is tried twice: as one PDF per source, and as one document of all sources.
    // The document's name carries the code, so the passes do not overwrite each other's output.
    for (const int code : {pcNone, pcRunLength, pcFaxGroup4, pcFaxGroup3, pcJpeg, pcLzw}) {
        SCOPED_TRACE(code);
        TPdfFormatInfo options;
        options.Compression = code;
        const TConvertInfo separate = SeparateJob(files, out(), ifPdf, options);
        EXPECT_EQ(engine.ConvertImages(separate).Converted, files.size());
        for (const QString& file : separate.DesFiles)
            EXPECT_EQ(PdfPages(file), 1) << file.toStdString();
        const QString name = QStringLiteral("all%1").arg(code);
        const TConvertReturnInfo one =
            engine.ConvertImages(DocumentJob(files, out(), ifPdf, options, name));
        EXPECT_EQ(one.Converted, files.size());
        EXPECT_EQ(PdfPages(out(name + QStringLiteral(".pdf"))), files.size());
        // The host belongs to the fixture, so this also covers every earlier pass of the loop.
        EXPECT_EQ(host.messageTexts(), QStringList());
    }
}

// Every page of a TIFF and every frame of a GIF of many pages, each a grey of its own, to a file
// per page and into one document of each kind.
TEST_F(DocumentPages, EveryPageOfASourceOfManyPages) {
    constexpr int Count = 60;
    constexpr int Step = 4;
    std::vector<VImage> pages;
    // Page p is a 4 x 2 block of grey 4p, running from 0 to 236. Every page fits in a byte and
    // differs from its neighbours by 4.
    for (int page = 0; page < Count; ++page)
        pages.push_back(VImage::black(4, 2) + Step * page);
    // Stacked one per row and marked with a page height of 2, the 4 x 120 strip is saved as a
    // 60-page TIFF or GIF.
    VImage all =
        VImage::arrayjoin(pages, VImage::option()->set("across", 1)).cast(VIPS_FORMAT_UCHAR).copy();
    all.set("page-height", 2);
    const struct {
        const char* Format;
        TImageFormat Code;
        TFormatInfo Options;
        int (*Pages)(const QString&);
    } documents[] = {
        {"pdf", ifPdf, TPdfFormatInfo{}, PdfPages},
        {"tif", ifTiff, TTiffFormatInfo{}, TiffPages},
        {"gif", ifGif, TGifFormatInfo{}, GifFrames},
    };
    for (const char* name : {"pages.tif", "frames.gif"}) {
        SCOPED_TRACE(name);
        const QString source = SavePicture(all, in(QString::fromLatin1(name)));
        const TConvertInfo separate = SeparateJob({source}, out(), ifPng, TPngFormatInfo{});
        ASSERT_EQ(engine.ConvertImages(separate).Converted, 1);
        const QString stem = QFileInfo(source).completeBaseName();
        for (int page = 0; page < Count; ++page) {
            // The first page keeps the source's stem; page n is written as stem(n).png.
            const QString file = page == 0 ? out(stem + QStringLiteral(".png"))
                                           : out(QStringLiteral("%1(%2).png").arg(stem).arg(page));
            // The GIF's palette may merge neighbouring greys.
            const double near =
                QString::fromLatin1(name).endsWith(QLatin1String(".gif")) ? Step : 1;
            EXPECT_NEAR(MeanColour(file).at(0), Step * page, near) << file.toStdString();
        }
        for (const auto& document : documents) {
            SCOPED_TRACE(document.Format);
            // Named stem-pdf, stem-tif and stem-gif, so the three documents of one source do not
            // collide.
            const QString named = stem + QLatin1Char('-') + QString::fromLatin1(document.Format);
            ASSERT_EQ(engine
                          .ConvertImages(
                              DocumentJob({source}, out(), document.Code, document.Options, named))
                          .Converted,
                      1);
            EXPECT_EQ(document.Pages(
                          out(named + QLatin1Char('.') + QString::fromLatin1(document.Format))),
                      Count);
        }
        EXPECT_EQ(host.messageTexts(), QStringList());
    }
}

// A page that cannot be made leaves the document incomplete: the others are written, the
// source is named and the document counts the pictures in it.
TEST_F(DocumentPages, PageLeftOutIsCountedAndReported) {
    struct Case {
        const char* Name;
        TImageFormat Format;
        TFormatInfo Options;
        int (*Pages)(const QString&);
    };
    const Case cases[] = {
        {"pdf", ifPdf, TPdfFormatInfo{}, PdfPages},
        {"tif", ifTiff, TTiffFormatInfo{}, TiffPages},
        {"gif", ifGif, TGifFormatInfo{}, GifFrames},
    };
    // A real PNG signature followed by 64 bytes of filler: the file is taken for a PNG but cannot
    // be decoded.
    const QString broken = home.writeFile(QStringLiteral("in/broken.png"),
                                          QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    const QStringList files{SavePicture(Gradient(40, 30), in(QStringLiteral("a.png"))), broken,
                            SavePicture(Gradient(40, 30), in(QStringLiteral("b.png")))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh host and manager for each case, so the one expected message belongs to this
        // format alone.
        TScriptedHost scripted;
        TKoImageManager manager(scripted);
        const TConvertReturnInfo result = manager.ConvertImages(
            DocumentJob(files, out(), c.Format, c.Options, QString::fromLatin1(c.Name)));
        EXPECT_EQ(result.Converted, 2);
        // Total counts all three sources, and Converted only the two that made a page.
        EXPECT_EQ(result.Total, 3);
        ASSERT_EQ(scripted.messages().size(), 1u);
        EXPECT_TRUE(scripted.messages()[0].Text.contains(broken));
        // The document is named after the format, so the pdf case writes pdf.pdf.
        EXPECT_EQ(c.Pages(out(QStringLiteral("%1.%1").arg(QString::fromLatin1(c.Name)))), 2);
    }
}
} // namespace
