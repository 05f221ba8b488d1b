#include "core/UnitFormatInfo.h"

#include <gtest/gtest.h>

namespace {
TEST(FormatTable, ExtensionsAndCaptions) {
    const char* exts[] = {"jpg", "bmp", "png", "pdf", "tga", "tif", "gif", "psd", "pcx", "ico"};
    const char* captions[] = {"Jpeg", "Bmp", "Png", "Pdf", "Tga", "Tiff", "Gif", "Psd", "", ""};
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(GifDelayTime(QString::fromLatin1(c.Text)), c.Delay);
    }
}

TEST(GifDelay, NonIntegerStopsTheGathering) {
    TFormatPanelValues panel;
    panel.GifFrame = QStringLiteral("fast");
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
    int w = -7, h = -7;
    EXPECT_FALSE(GetPdfPageSize(13, w, h));
    EXPECT_FALSE(GetPdfPageSize(-1, w, h));
    EXPECT_EQ(w, -7);
    EXPECT_EQ(PdfPageSizeCaptions().size(), 13);
    EXPECT_EQ(PdfPageSizeCaptions()[4], QStringLiteral("A4 210 x 279 mm"));
}

TEST(GatherFormatInfo, FreshPanelGivesTheDefaults) {
    const TFormatPanelValues panel;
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
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*GatherFormatInfo(ifPcx, panel, {})));
}

TEST(GatherFormatInfo, TiffCompressionFollowsTheList) {
    TFormatPanelValues panel;
    panel.TiffCompressionIndex = 0;
    EXPECT_EQ(std::get<TTiffFormatInfo>(*GatherFormatInfo(ifTiff, panel, {})).Compression, 0);
    panel.TiffCompressionIndex = 1;
    EXPECT_EQ(std::get<TTiffFormatInfo>(*GatherFormatInfo(ifTiff, panel, {})).Compression, 5);
}

TEST(InOneDocument, OnlyForPdfTiffAndGif) {
    TFormatPanelValues panel;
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
