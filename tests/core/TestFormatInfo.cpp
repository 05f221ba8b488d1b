/*
 * Checks the image format table and how format panel values turn into per-format options. It
 * covers extensions and captions by index, GIF frame delays, and PDF page sizes with their
 * captions. It also covers the defaults of a fresh panel and which formats may gather all pages
 * into one document.
 */
#include "core/FormatInfo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {
TEST(FormatTable, ExtensionsAndCaptions) {
    const char* exts[] = {"jpg", "bmp", "png", "pdf", "tga", "tif", "gif", "psd", "pcx", "ico"};
    const char* captions[] = {"Jpeg", "Bmp", "Png", "Pdf", "Tga", "Tiff", "Gif", "Psd", "", ""};
    // The format values run from ifJpg to ifIco and index both arrays directly. Pcx and Ico have
    // no caption, and values outside that range give an empty extension.
    for (int f = ifJpg; f <= ifIco; ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(GetFormatExt(f), QLatin1String(exts[f]));
        EXPECT_EQ(GetFormatCaption(f), QLatin1String(captions[f]));
    }
    EXPECT_TRUE(GetFormatExt(10).isEmpty());
    EXPECT_TRUE(GetFormatExt(-1).isEmpty());
}

TEST(GifDelay, FrameBoxToHundredths) {
    const struct {
        const char* Text;
        std::optional<int> Delay;
    } cases[] = {{"None", 10},    {"100", 10},        {"250", 25},          {"5", 0},
                 {"60000", 6000}, {"", std::nullopt}, {"12a", std::nullopt}};
    // The delay is read as milliseconds and returned in hundredths, dropping the remainder, so 250
    // gives 25 and 5 gives 0. "None" gives the same 10 as 100, and empty or partly numeric text
    // gives no value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(GifDelayTime(QString::fromLatin1(c.Text)), c.Delay);
    }
}

TEST(GifDelay, NonIntegerStopsTheGathering) {
    TFormatPanelValues panel;
    panel.GifFrame = QStringLiteral("fast");
    // An unreadable delay makes the whole gathering fail rather than fall back to a default.
    EXPECT_FALSE(GatherFormatInfo(ifGif, panel, QString()).has_value());
}

TEST(PdfPageSize, TableAndOutOfRange) {
    const struct {
        int Index;
        int W;
        int H;
    } cases[] = {{0, 2380, 3360}, {4, 595, 842}, {7, 501, 709}, {10, 1224, 792}, {12, 1224, 1728}};
    for (const auto& c : cases) {
        int w = 0, h = 0;
        EXPECT_TRUE(GetPdfPageSize(c.Index, w, h));
        EXPECT_EQ(w, c.W);
        EXPECT_EQ(h, c.H);
    }
    // The outputs are set beforehand to show that a refused index leaves them untouched; the 13
    // valid indices run from 0 to 12.
    int w = -7, h = -7;
    EXPECT_FALSE(GetPdfPageSize(13, w, h));
    EXPECT_FALSE(GetPdfPageSize(-1, w, h));
    EXPECT_EQ(w, -7);
    EXPECT_EQ(PdfPageSizeCaptions().size(), 13);
    EXPECT_EQ(PdfPageSizeCaptions()[4], QStringLiteral("A4 210 x 297 mm"));
}

// Each caption names the standard paper size nearest to the points the page receives
// (1 pt = 1/72 inch); the list keeps its order and its points.
TEST(PdfPageSize, CaptionsNameTheSizeOfTheirPoints) {
    const struct {
        double W, H;
        const char* Unit;
    } standards[] = {{841, 1189, "mm"}, {594, 841, "mm"},  {420, 594, "mm"},  {297, 420, "mm"},
                     {210, 297, "mm"},  {148, 210, "mm"},  {105, 148, "mm"},  {176, 250, "mm"},
                     {250, 353, "mm"},  {8.5, 11, "inch"}, {8.5, 14, "inch"}, {17, 11, "inch"},
                     {11, 17, "inch"},  {17, 22, "inch"},  {22, 34, "inch"}};
    const struct {
        int W, H;
    } points[] = {{2380, 3360}, {1684, 2380}, {1190, 1684}, {842, 1190}, {595, 842},
                  {421, 595},   {297, 421},   {501, 709},   {612, 792},  {612, 1008},
                  {1224, 792},  {792, 1224},  {1224, 1728}};
    const QStringList captions = PdfPageSizeCaptions();
    ASSERT_EQ(captions.size(), std::ssize(points));
    const QRegularExpression form(QStringLiteral("^\\S+ ([0-9.]+) x ([0-9.]+) (mm|inch)$"));
    for (int i = 0; i < captions.size(); ++i) {
        SCOPED_TRACE(captions[i].toStdString());
        int w = 0, h = 0;
        ASSERT_TRUE(GetPdfPageSize(i, w, h));
        EXPECT_EQ(w, points[i].W);
        EXPECT_EQ(h, points[i].H);
        const QRegularExpressionMatch parts = form.match(captions[i]);
        ASSERT_TRUE(parts.hasMatch());
        const bool mm = parts.captured(3) == QLatin1String("mm");
        // Traced for A4, 595 and 842 points times 25.4/72 give about 209.9 and 297.0 mm, nearest
        // to 210 x 297. Inch captions use 1/72 per point, so 612 x 792 gives 8.5 x 11.
        const double perPoint = mm ? 25.4 / 72 : 1.0 / 72;
        double nearestGap = 1e9;
        QString nearest;
        // Only standards in the caption's own unit compete, and width and height are matched
        // separately, so 17 x 11 and 11 x 17 inch stay distinct.
        for (const auto& s : standards) {
            if (QLatin1String(s.Unit) != parts.captured(3))
                continue;
            // The gap adds the width difference and the height difference.
            const double gap = std::abs(w * perPoint - s.W) + std::abs(h * perPoint - s.H);
            if (gap < nearestGap) {
                nearestGap = gap;
                nearest = QStringLiteral("%1 x %2").arg(s.W).arg(s.H);
            }
        }
        EXPECT_EQ(parts.captured(1) + QStringLiteral(" x ") + parts.captured(2), nearest);
    }
}

TEST(GatherFormatInfo, FreshPanelGivesTheDefaults) {
    const TFormatPanelValues panel;
    // The third argument becomes the PDF creator; a fresh panel gives compression 2 and an A4 page
    // of 595 by 842 points.
    const auto pdf = GatherFormatInfo(ifPdf, panel, QStringLiteral("Orvelle Photo Watermark"));
    ASSERT_TRUE(pdf && std::holds_alternative<TPdfFormatInfo>(*pdf));
    const auto& p = std::get<TPdfFormatInfo>(*pdf);
    EXPECT_EQ(p.Compression, 2);
    EXPECT_EQ(p.PageW, 595);
    EXPECT_EQ(p.pageH, 842);
    EXPECT_EQ(p.Creator, QStringLiteral("Orvelle Photo Watermark"));

    const auto tga = std::get<TTgaFormatInfo>(*GatherFormatInfo(ifTga, panel, {}));
    EXPECT_EQ(tga.Compression, 1);
    const auto jpg = std::get<TJpgFormatInfo>(*GatherFormatInfo(ifJpg, panel, {}));
    EXPECT_EQ(jpg.Quality, 80);
    EXPECT_TRUE(jpg.KeepExif);
    // Pcx has no options, so it gathers to an empty alternative.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*GatherFormatInfo(ifPcx, panel, {})));
}

TEST(GatherFormatInfo, TiffCompressionFollowsTheList) {
    TFormatPanelValues panel;
    // The stored code comes from the list position but is not the position itself: index 1 gives
    // 5.
    panel.TiffCompressionIndex = 0;
    EXPECT_EQ(std::get<TTiffFormatInfo>(*GatherFormatInfo(ifTiff, panel, {})).Compression, 0);
    panel.TiffCompressionIndex = 1;
    EXPECT_EQ(std::get<TTiffFormatInfo>(*GatherFormatInfo(ifTiff, panel, {})).Compression, 5);
}

TEST(InOneDocument, OnlyForPdfTiffAndGif) {
    TFormatPanelValues panel;
    // All three flags are set, yet only PDF, TIFF and GIF report one document; clearing the PDF
    // flag then turns its answer off.
    panel.PdfInOne = panel.TiffInOne = panel.GifAnimated = true;
    for (int f = ifJpg; f <= ifIco; ++f) {
        SCOPED_TRACE(f);
        const bool expected = f == ifPdf || f == ifTiff || f == ifGif;
        EXPECT_EQ(InOneDocument(static_cast<TImageFormat>(f), panel), expected);
    }
    panel.PdfInOne = false;
    EXPECT_FALSE(InOneDocument(ifPdf, panel));
}
} // namespace
