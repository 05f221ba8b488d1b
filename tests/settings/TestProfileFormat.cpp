/*
 * Checks the round trip between the output-format panel's values and a profile's format record:
 * gathering for one format and applying back must restore only that format's fields.
 */
#include "settings/ProfileFormat.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {
TEST(ProfileFormat, PanelToProfileAndBack) {
    TFormatPanelValues panel;
    panel.JpgQuality = 93;
    panel.PngInterlaced = true;
    panel.PdfPageSizeIndex = 8;
    panel.PdfInOne = true;
    panel.TgaCompressionIndex = 0;
    panel.TiffCompressionIndex = 0;
    panel.TiffInOne = true;
    panel.GifFrame = QStringLiteral("200");
    panel.GifAnimated = true;
    panel.GifInterlaced = true;
    // Each format from ifJpg to ifPsd is gathered from the same filled panel and applied to a
    // fresh one; fields of every other format must keep a fresh panel's defaults.
    for (int format = ifJpg; format <= ifPsd; ++format) {
        SCOPED_TRACE(format);
        const auto f = static_cast<TImageFormat>(format);
        TFormatPanelValues applied;
        ApplyProfileFormat(f, GatherProfileFormat(f, panel), applied);
        const TFormatPanelValues fresh;
        EXPECT_EQ(applied.JpgQuality, f == ifJpg ? 93 : fresh.JpgQuality);
        EXPECT_EQ(applied.PngInterlaced, f == ifPng);
        EXPECT_EQ(applied.PdfPageSizeIndex, f == ifPdf ? 8 : fresh.PdfPageSizeIndex);
        EXPECT_EQ(applied.PdfInOne, f == ifPdf);
        EXPECT_EQ(applied.TgaCompressionIndex, f == ifTga ? 0 : fresh.TgaCompressionIndex);
        EXPECT_EQ(applied.TiffCompressionIndex, f == ifTiff ? 0 : fresh.TiffCompressionIndex);
        EXPECT_EQ(applied.TiffInOne, f == ifTiff);
        EXPECT_EQ(applied.GifAnimated, f == ifGif);
        EXPECT_EQ(applied.GifInterlaced, f == ifGif);
        EXPECT_EQ(applied.GifFrame, f == ifGif ? QStringLiteral("200") : fresh.GifFrame);
    }
}

TEST(ProfileFormat, GifDelayOnlyWhenAnimated) {
    TFormatPanelValues panel;
    panel.GifFrame = QStringLiteral("300");
    // The delay is kept only for an animated GIF: unanimated gives 0 despite "300", and animated
    // with "None" falls back to 100.
    EXPECT_EQ(GatherProfileFormat(ifGif, panel).FrameDelay, 0);
    panel.GifAnimated = true;
    panel.GifFrame = QStringLiteral("None");
    EXPECT_EQ(GatherProfileFormat(ifGif, panel).FrameDelay, 100);

    TProfileFormatInfo still;
    still.FrameDelay = 500;
    TFormatPanelValues applied;
    applied.GifFrame = QStringLiteral("700");
    // Applying a record that is not animated leaves the panel's frame text as it was, here "700".
    ApplyProfileFormat(ifGif, still, applied);
    EXPECT_EQ(applied.GifFrame, QStringLiteral("700"));
}
} // namespace
