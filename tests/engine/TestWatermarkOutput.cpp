/*
 * Checks that converted outputs carry text and image watermarks exactly as the watermark layers
 * draw them. Most tests run the fixture's engine over small generated pictures and compare each
 * output with expected(), which builds TKoOutputWatermark layers directly and applies them to the
 * source. Other tests locate the drawn marks with Bounds, which finds the pixels that differ from
 * the plain blue ground. The remaining tests cover layers not outliving a run or a cancel, pages
 * of one document, an unreadable logo reported once, and a text line too long to draw.
 */
#include "EngineRunFixture.h"
#include "engine/ConvertTrigger.h"
#include "engine/ImageManager.h"
#include "engine/PipelineSteps.h"
#include "engine/WatermarkRun.h"
#include "imageio/ImageInfoReader.h"
#include "imageio/VipsQImage.h"
#include "rename/PicInfoManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace {
// The ground colour of the solid sources. BlueRgb is the same colour as an opaque QRgb, for
// comparisons on outputs read as QImage.
const std::vector<double> Blue{32, 80, 160};
constexpr QRgb BlueRgb = 0xFF2050A0;
constexpr QRgb RedRgb = 0xFFFF0000;

QImage Argb(const vips::VImage& picture) {
    // Converts to non-premultiplied ARGB32, so that Bounds can read scanlines directly as QRgb
    // values.
    return ToQImage(picture).convertToFormat(QImage::Format_ARGB32);
}

QImage ReadPicture(const QString& path) {
    return Argb(vips::VImage::new_from_file(QFile::encodeName(path).constData()));
}

// Bounds of the pixels of one colour, or of every pixel unlike it with `unlike`.
QRect Bounds(const QImage& image, QRgb colour, bool unlike = false, int tolerance = 24) {
    // Starts as a null rectangle, and each matching pixel is united into it. If no pixel matches
    // it stays empty, which the tests check with isEmpty.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            // The largest distance over red, green and blue, with alpha ignored. For example, (40,
            // 80, 160) against Blue gives d = 8, which counts as blue at the default tolerance of
            // 24.
            const int d =
                std::max({std::abs(qRed(p) - qRed(colour)), std::abs(qGreen(p) - qGreen(colour)),
                          std::abs(qBlue(p) - qBlue(colour))});
            // A pixel within tolerance is collected, unless unlike is set, in which case only
            // pixels beyond the tolerance are collected.
            if ((d <= tolerance) != unlike)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The largest difference of two pictures' samples, compared premultiplied, as they show.
int MaxDifference(const QImage& first, const QImage& second) {
    // Compares premultiplied values, so fully transparent pixels count as equal whatever colour
    // they carry.
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return worst;
}

TTextWatermarkInfo Text(const QString& line, TAlignMode anchor, float scale) {
    // Builds a text watermark from one line, an anchor and a scale, with white text, a red edge
    // and a default shadow.
    TTextWatermarkInfo tw;
    tw.TextInfo.Text = {line};
    tw.TextInfo.FontColor = MakeGPColor(255, 255, 255, 0);
    tw.TextInfo.EdgeColor = MakeGPColor(255, 0, 0, 0);
    tw.Shadow = TShadowInfo();
    tw.Align.ModeIdx = anchor;
    tw.Scale = scale;
    return tw;
}

TImageWatermarkInfo Logo(const QString& path, TAlignMode anchor, float scale, int opacity) {
    // Builds an image watermark from a file, an anchor, a scale and an opacity.
    TImageWatermarkInfo iw;
    iw.ImageFileName = path;
    iw.Align.ModeIdx = anchor;
    iw.Scale = scale;
    iw.Opacity = opacity;
    return iw;
}

class WatermarkOutput : public TEngineRun {
protected:
    QString solid(const QString& name, int width, int height) const {
        // Writes a plain Blue picture of the given size into the input folder.
        return SavePicture(SolidPicture(width, height, Blue), in(name));
    }
    // A red logo, its right half half transparent.
    QString logo() const {
        return SavePicture(
            WithRect(SolidPicture(200, 100, {255, 0, 0, 255}), 100, 0, 100, 100, {255, 0, 0, 128}),
            in(QStringLiteral("logo.png")));
    }
    // The source with the watermarks drawn directly on the layers' own pixel format, the text
    // given as drawn.
    QImage expected(const QString& source, TWatermarkInfo info, const QStringList& lines) const {
        // Replaces the text with the exact lines the output should show, so the reference needs no
        // wildcard step.
        info.TwmInfo->TextInfo.Text = lines;
        info.TwmInfo->TextInfo.IsPre = true;
        TKoOutputWatermark layers;
        layers.CreateWatermarkLayers(
            info, LoadWatermarkPicture(info.IwmInfo->ImageFileName, {}, {}).value());
        // Draws onto a premultiplied copy of the source, then converts back to ARGB32 so the
        // result matches ReadPicture's format.
        QImage picture = ReadPicture(source).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_TRUE(layers.ApplyWatermark(picture, {0, 0}, 0).ok());
        return picture.convertToFormat(QImage::Format_ARGB32);
    }
};

// Every output carries the logo and its own text; a source dropped at the start takes its
// text with it, so the later images keep theirs.
TEST_F(WatermarkOutput, EveryOutputShowsItsOwnTextAndTheLogo) {
    const QStringList sources{SavePicture(Gradient(320, 240), in(QStringLiteral("a.png"))),
                              SavePicture(Gradient(320, 240), in(QStringLiteral("wwwwww.png"))),
                              SavePicture(Gradient(300, 260), in(QStringLiteral("c.png")))};
    TConvertInfo job = SeparateJob(sources, out(), ifPng, TPngFormatInfo{});
    job.PWMInfo = TWatermarkInfo{Text(QStringLiteral("{Original_Name}"), amButtomRight, 60),
                                 Logo(logo(), amTopLeft, 30, 70)};
    std::vector<TImageInfo> images;
    for (const QString& source : sources)
        images.push_back(ReadImageInfo(source));
    TKoPictureInfoManager wildcards;
    // The texts are prepared for all three sources before the middle one, wwwwww.png, is deleted,
    // so each text is already bound to its own source.
    PrepareWatermarkTexts(*job.PWMInfo->TwmInfo, job.SrcFiles, images, nullptr, nullptr, wildcards);
    QFile::remove(sources[1]);
    // A single Yes answer is queued for the host's question during the run.
    host.Answers = {TMsgAnswer::Yes};

    const TConvertReturnInfo result = engine.ConvertImages(job);
    EXPECT_EQ(result.Converted, 2);
    const struct {
        QString Source, Output, Line;
    } outputs[] = {{sources[0], out(QStringLiteral("a.png")), QStringLiteral("a")},
                   {sources[2], out(QStringLiteral("c.png")), QStringLiteral("c")}};
    for (const auto& o : outputs) {
        SCOPED_TRACE(o.Line.toStdString());
        const QImage output = ReadPicture(o.Output);
        // Each output must lie within one level of the reference drawn with its own name, yet more
        // than 100 levels away from the bare source, so something was drawn.
        EXPECT_LE(MaxDifference(output, expected(o.Source, *job.PWMInfo, {o.Line})), 1);
        EXPECT_GT(MaxDifference(output, ReadPicture(o.Source)), 100);
    }
    // c.png must differ strongly from a reference carrying the deleted source's text, which shows
    // that no text shifted onto a later image.
    EXPECT_GT(MaxDifference(ReadPicture(out(QStringLiteral("c.png"))),
                            expected(sources[2], *job.PWMInfo, {QStringLiteral("wwwwww")})),
              100);
}

// Tiles and turns come out as the layers draw them, also on a picture with transparency.
TEST_F(WatermarkOutput, TiledAndTurnedAsTheLayersDrawThem) {
    const QStringList sources{SavePicture(Gradient(300, 200), in(QStringLiteral("opaque.png"))),
                              SavePicture(WithRect(SolidPicture(240, 180, {40, 90, 200, 255}), 0, 0,
                                                   120, 180, {200, 40, 40, 90}),
                                          in(QStringLiteral("transparent.png")))};
    TConvertInfo job = SeparateJob(sources, out(), ifPng, TPngFormatInfo{});
    job.PWMInfo =
        TWatermarkInfo{Text(QStringLiteral("Tiled"), amCenter, 20), Logo(logo(), amCenter, 15, 60)};
    // Both watermarks are tiled, with different rotations and gaps.
    job.PWMInfo->TwmInfo->Mode = wmTile;
    job.PWMInfo->TwmInfo->Rotate = 330;
    job.PWMInfo->TwmInfo->Gap = 100;
    job.PWMInfo->IwmInfo->Mode = wmTile;
    job.PWMInfo->IwmInfo->rotate = 30;
    job.PWMInfo->IwmInfo->Gap = 50;
    ASSERT_EQ(engine.ConvertImages(job).Converted, 2);
    // Over transparency the engine blends unpremultiplied samples, a few levels finer than
    // the 8-bit premultiplied reference.
    const struct {
        QString Name;
        int Tolerance;
    } cases[] = {{QStringLiteral("opaque.png"), 1}, {QStringLiteral("transparent.png"), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_LE(MaxDifference(ReadPicture(out(c.Name)),
                                expected(in(c.Name), *job.PWMInfo, {QStringLiteral("Tiled")})),
                  c.Tolerance);
    }
}

// Bottom right with offsets 0 touches the picture's corner, and the watermarks cover the same
// fraction of the picture at 800 and at 3200 pixels wide.
TEST_F(WatermarkOutput, SameFractionAtEveryOutputSize) {
    // The large source is four times the small one in each direction.
    const QStringList sources{solid(QStringLiteral("small.png"), 800, 600),
                              solid(QStringLiteral("large.png"), 3200, 2400)};
    TConvertInfo job = SeparateJob(sources, out(), ifPng, TPngFormatInfo{});
    job.PWMInfo = TWatermarkInfo{Text(QStringLiteral("Orvelle"), amTopLeft, 40),
                                 Logo(logo(), amButtomRight, 25, 100)};
    // Only the text gets offsets; the logo keeps zero offsets at bottom right.
    job.PWMInfo->TwmInfo->Align.OffsetX = 5;
    job.PWMInfo->TwmInfo->Align.OffsetY = 5;
    ASSERT_EQ(engine.ConvertImages(job).Converted, 2);

    const QImage small = ReadPicture(out(QStringLiteral("small.png")));
    const QImage large = ReadPicture(out(QStringLiteral("large.png")));
    // The text is in the top-left quarter, the logo in the bottom-right one.
    const auto logoBounds = [](const QImage& picture) {
        const QPoint centre(picture.width() / 2, picture.height() / 2);
        return Bounds(picture.copy(QRect(centre, picture.rect().bottomRight())), BlueRgb, true)
            .translated(centre);
    };
    const QRect smallLogo = logoBounds(small), largeLogo = logoBounds(large);
    // A bottom-right pixel at (799, 599) means the logo reaches the picture's very corner.
    EXPECT_EQ(smallLogo.bottomRight(), QPoint(799, 599));
    EXPECT_EQ(largeLogo.bottomRight(), QPoint(3199, 2399));
    // The large logo must be four times the small one, within 4 pixels of rounding.
    EXPECT_NEAR(largeLogo.width(), 4 * smallLogo.width(), 4);
    EXPECT_NEAR(largeLogo.height(), 4 * smallLogo.height(), 4);

    // The top-left quarters, 400 x 300 and 1600 x 1200, hold only the text.
    const QRect smallText = Bounds(small.copy(0, 0, 400, 300), BlueRgb, true);
    const QRect largeText = Bounds(large.copy(0, 0, 1600, 1200), BlueRgb, true);
    ASSERT_FALSE(smallText.isEmpty());
    // Position and size are compared as fractions of each picture. For example, text starting at x
    // = 40 of 800 must start near x = 160 of 3200.
    EXPECT_NEAR(largeText.left() / 3200.0, smallText.left() / 800.0, 0.003);
    EXPECT_NEAR(largeText.top() / 2400.0, smallText.top() / 600.0, 0.003);
    EXPECT_NEAR(largeText.width() / 3200.0, smallText.width() / 800.0, 0.005);
    EXPECT_NEAR(largeText.height() / 2400.0, smallText.height() / 600.0, 0.005);
}

// With blank margins (a canvas larger than the picture), a bottom-right watermark sits on the
// corner of the picture, and nothing is drawn on the margins.
TEST_F(WatermarkOutput, MarginsKeepTheWatermarkOnThePicture) {
    TWatermarkInfo info;
    info.IwmInfo = Logo(logo(), amButtomRight, 30, 100);
    TKoOutputWatermark layers;
    layers.CreateWatermarkLayers(info,
                                 LoadWatermarkPicture(info.IwmInfo->ImageFileName, {}, {}).value());
    TImageContext image;
    image.Image = SolidPicture(800, 800, Blue);
    // The bottom-right corner of the picture is (799, 699). A 30% logo is 240 wide and, keeping
    // its 2:1 shape, 120 high. It therefore starts at (560, 580), and the margin rows below 700
    // stay blue.
    image.FBlankScale = {0, 0.25f}; // the picture is 800 x 600 at (0, 100)
    image.Watermarks = &layers;
    // Draws with the layers attached through image.Watermarks.
    WatermarkStep(image, TConvertInfo());

    const QImage painted = Argb(image.Image);
    EXPECT_EQ(Bounds(painted, BlueRgb, true), QRect(560, 580, 240, 120));
}

// The layers live only while a run goes on: none are left after a cancel, and the next run
// draws only its own watermarks.
TEST_F(WatermarkOutput, NothingIsLeftBehindBetweenRuns) {
    QStringList sources;
    for (int i = 0; i < 4; ++i)
        sources << solid(QStringLiteral("p%1.png").arg(i), 200, 150);
    TConvertInfo job = SeparateJob(sources, out(), ifPng, TPngFormatInfo{});
    job.PWMInfo = TWatermarkInfo{Text(QStringLiteral("Text"), amButtomRight, 50),
                                 Logo(logo(), amTopLeft, 40, 100)};
    TScriptedHost cancelling;
    // The run is cancelled after one step, so no picture is converted.
    cancelling.CancelAfterSteps = 1;
    TKoImageManager cancelled(cancelling);
    EXPECT_EQ(cancelled.ConvertImages(job).Converted, 0);
    // After a cancel the manager holds no layers, and both layer indexes read -1.
    EXPECT_FALSE(cancelled.OutputWatermark().HasLayers());
    EXPECT_EQ(cancelled.OutputWatermark().ImageLayerIndex(), -1);
    EXPECT_EQ(cancelled.OutputWatermark().TextLayerIndex(), -1);

    // Empties the output folder so the second run's files are counted fresh.
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    ASSERT_EQ(engine.ConvertImages(job).Converted, 4);
    EXPECT_FALSE(engine.OutputWatermark().HasLayers());
    // The third run has no image watermark. An output with no near-red pixel but with some
    // non-blue ones shows that only the text was drawn, and nothing from the logo of earlier runs.
    job.PWMInfo->IwmInfo.reset();
    ASSERT_EQ(engine.ConvertImages(job).Converted, 4);
    const QImage output = ReadPicture(out(QStringLiteral("p0.png")));
    EXPECT_TRUE(Bounds(output, RedRgb).isEmpty());
    EXPECT_FALSE(Bounds(output, BlueRgb, true).isEmpty());
}

// Pages of one document carry the watermarks like separate files.
TEST_F(WatermarkOutput, DocumentPagesCarryTheWatermark) {
    const QStringList sources{solid(QStringLiteral("p0.png"), 200, 100),
                              solid(QStringLiteral("p1.png"), 100, 200)};
    // Both sources become pages of the single file doc.tif.
    TConvertInfo job = DocumentJob(sources, out(), ifTiff, TTiffFormatInfo{}, "doc");
    job.PWMInfo = TWatermarkInfo{std::nullopt, Logo(logo(), amTopLeft, 50, 100)};
    ASSERT_EQ(engine.ConvertImages(job).Converted, 2);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page);
        const vips::VImage picture = vips::VImage::new_from_file(
            QFile::encodeName(out(QStringLiteral("doc.tif"))).constData(),
            vips::VImage::option()->set("page", page));
        // On each page the top-left pixel shows the logo's red, and the bottom-right corner keeps
        // the Blue ground.
        EXPECT_EQ(PixelAt(picture, 2, 2), (std::vector<double>{255, 0, 0}));
        EXPECT_EQ(PixelAt(picture, picture.width() - 1, picture.height() - 1), Blue);
    }
    EXPECT_FALSE(engine.OutputWatermark().HasLayers());
}

// A logo that cannot be read contributes nothing; the conversion goes on, and the run says
// so once, naming the file, however many pictures it converts.
TEST_F(WatermarkOutput, UnreadableLogoIsLeftOutWithOneWarning) {
    const QString fifo = home.path() + QStringLiteral("/fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = home.path() + QStringLiteral("/folder.png");
    QDir().mkpath(folder);
    const struct {
        const char* Name;
        QString Path;
    } cases[] = {
        {"not a picture", home.writeFile(QStringLiteral("text.png"), "not a picture")},
        {"missing", home.path() + QStringLiteral("/missing.png")},
        {"FIFO", fifo},
        {"device", QStringLiteral("/dev/null")},
        {"folder", folder},
        // 400 megapixels announced by a header of 19 bytes.
        {"pixel bomb", home.writeFile(QStringLiteral("bomb.pgm"), "P5\n20000 20000\n255\n")},
    };
    const QStringList sources{solid(QStringLiteral("p.png"), 200, 150),
                              solid(QStringLiteral("q.png"), 200, 150)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        // A fresh host and manager for each case, so the message count covers only this run.
        TScriptedHost runHost;
        TKoImageManager run(runHost);
        TConvertInfo job = SeparateJob(sources, out(), ifPng, TPngFormatInfo{});
        job.PWMInfo = TWatermarkInfo{Text(QStringLiteral("Text"), amButtomRight, 50),
                                     Logo(c.Path, amTopLeft, 40, 100)};
        EXPECT_EQ(run.ConvertImages(job).Converted, 2);
        // Exactly one message for the run, although it converts two pictures.
        ASSERT_EQ(runHost.messages().size(), 1u);
        EXPECT_EQ(runHost.messages()[0].Icon, TMsgIcon::Warning);
        // The warning names the logo file in double quotes.
        EXPECT_TRUE(
            runHost.messages()[0].Text.contains(QLatin1Char('"') + c.Path + QLatin1Char('"')))
            << runHost.messages()[0].Text.toStdString();
        const QImage output = ReadPicture(out(QStringLiteral("p.png")));
        // Pixel (5, 5), where the top-left logo would sit, stays the blue ground, while the text
        // still changes other pixels.
        EXPECT_EQ(output.pixel(5, 5), BlueRgb);
        EXPECT_FALSE(Bounds(output, BlueRgb, true).isEmpty());
    }
}
// A picture whose watermark could not be drawn is a failure with the reason, not a
// conversion: here its lines, wildcards filled in, pass the text's bound.
TEST_F(WatermarkOutput, APictureWhoseWatermarkCannotBeDrawnFails) {
    const QStringList sources{solid(QStringLiteral("short.png"), 200, 150),
                              solid(QStringLiteral("long.png"), 200, 150)};
    TConvertInfo job = SeparateJob(sources, out(), ifPng, TPngFormatInfo{});
    job.PWMInfo =
        TWatermarkInfo{Text(QStringLiteral("{Original_Name}"), amButtomRight, 50), std::nullopt};
    TTextInfo& text = job.PWMInfo->TwmInfo->TextInfo;
    // With IsPre false, the text comes from WarterMarkList, one line per source. The second line
    // is one character longer than CharacterCountRange.Max.
    text.IsPre = false;
    text.WarterMarkList = {{QStringLiteral("short")},
                           {QString(TTextInfo::CharacterCountRange.Max + 1, QLatin1Char('w'))}};
    // Only short.png converts; long.png produces no file.
    EXPECT_EQ(engine.ConvertImages(job).Converted, 1);
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("short.png"))));
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("long.png"))));
    QString said;
    // Joins every host message, so the file name and the reason are found whichever message holds
    // them.
    for (const TScriptedHost::Message& message : host.messages())
        said += message.Text + QLatin1Char('\n');
    EXPECT_TRUE(said.contains(QStringLiteral("long.png"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("The watermark could not be drawn")))
        << said.toStdString();
}
} // namespace
