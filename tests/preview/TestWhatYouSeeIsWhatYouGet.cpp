/*
 * Checks that what the preview shows matches what a real conversion writes. For each set-up of
 * resize, border and rotation, the test uses fixed colour correction plus a text and an image
 * watermark. It renders the preview from a reduced load of a synthetic picture and paints the
 * watermark layers over it the way the view does. It then converts the same picture to PNG through
 * the engine, scales that file to the preview's size and compares the two by PSNR. The fixture
 * owns a temporary home, a scripted host and the engine that Convert drives for one job.
 */
#include "engine/ConvertTrigger.h"
#include "engine/ImageManager.h"
#include "geometry/ImageOps.h"
#include "imageio/ImageInfoReader.h"
#include "imageio/VipsQImage.h"
#include "preview/PreviewPicture.h"
#include "preview/PreviewPipeline.h"
#include "preview/PreviewWatermark.h"
#include "rename/PicInfoManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"

#include <QDir>
#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr TColor Red = RgbToColor(200, 30, 30);
constexpr TColor Blue = RgbToColor(20, 40, 220);
constexpr TColor Green = RgbToColor(30, 190, 60);
constexpr TColor Navy = RgbToColor(10, 10, 110);

// Builds a by-size resize request with the given fitting rule; the background defaults to white
// unless a set-up passes its own colour.
TResizeInfo BySize(float w, float h, std::uint8_t rule, TColor background = clWhite) {
    TBySizeInfo size;
    size.Width = w;
    size.Height = h;
    size.Rule = rule;
    size.Background = background;
    return {rtBySize, size, 0, 0};
}

TResizeInfo ByPercent(int percent) {
    return {rtByPercent, TByPercentInfo{percent, rfBilinear}, 0, 0};
}

// Right and bottom are twice left and top, so a border placed differently by preview and converter
// shows up as an offset rather than cancelling out; width 10 gives sides 10, 10, 20 and 20.
TBorderInfo Frame(int width, int method, TColor colour) {
    TBorderInfo border;
    border.Left = border.Top = width;
    border.Right = border.Bottom = width * 2;
    border.BorderMethod = method;
    border.Color = colour;
    border.ApplyBorder = true;
    return border;
}

// Uses both watermark kinds so both layer paths are compared. The text goes bottom-right, scaled
// 40, turned 15 and at opacity 90, with a default shadow. The logo goes top-left at offset 5,5,
// scaled 25 and at opacity 70.
TWatermarkInfo BothWatermarks(const QString& logo) {
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("Orvelle Studio")};
    text.TextInfo.FontColor = MakeGPColor(255, 255, 230, 40);
    text.Shadow = TShadowInfo{};
    text.Align = {amButtomRight, 0, 0};
    text.Scale = 40;
    text.Rotate = 15;
    text.Opacity = 90;
    TImageWatermarkInfo image;
    image.ImageFileName = logo;
    image.Align = {amTopLeft, 5, 5};
    image.Scale = 25;
    image.Opacity = 70;
    return {text, image};
}

// A photograph-like source: a gradient with hard-edged shapes the eye would miss if moved.
vips::VImage Source() {
    // A 1600 by 1200 gradient with three solid rectangles; a misplaced border, crop or rotation
    // moves their hard edges and pulls the PSNR down.
    vips::VImage picture = Gradient(1600, 1200);
    picture = WithRect(picture, 300, 200, 400, 300, {20, 30, 200});
    picture = WithRect(picture, 1000, 700, 350, 380, {240, 240, 40});
    return WithRect(picture, 100, 900, 700, 80, {10, 10, 10});
}

QImage Rgb(const vips::VImage& picture) {
    // Both sides go through RGB32 so the comparison reads the same pixel layout with qRed, qGreen
    // and qBlue.
    return ToQImage(picture).convertToFormat(QImage::Format_RGB32);
}

// Peak signal-to-noise ratio of two pictures of one size, in decibels.
double Psnr(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                sum += double(d) * d;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Resize absent means the picture keeps its original size; Angle is in degrees and is passed to
// both the preview and the conversion.
struct SetUpCase {
    const char* Name;
    std::optional<TResizeInfo> Resize;
    std::optional<TBorderInfo> Border;
    float Angle;
};

// Lets gtest print a set-up by its name instead of its raw bytes.
void PrintTo(const SetUpCase& c, std::ostream* os) {
    *os << c.Name;
}

// The engine takes the host by reference, so host must be declared before engine for the members
// to construct in that order.
class WhatYouSeeIsWhatYouGet : public testing::TestWithParam<SetUpCase> {
protected:
    TTempHome home;
    TScriptedHost host;
    TKoImageManager engine{host};

    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    // The converted file of the set-up, as a picture.
    QImage Convert(const QString& source, const SetUpCase& c, const TCorrectionInfo& correct,
                   const TWatermarkInfo& watermark) {
        QDir().mkpath(path(QStringLiteral("out")));
        TConvertInfo job =
            SeparateJob({source}, path(QStringLiteral("out")), ifPng, TPngFormatInfo{});
        job.PSizeInfo = c.Resize;
        job.PBorder = c.Border;
        job.PCorrect = correct;
        // The rotation list starts empty and gets one entry for this source through AddRotation.
        job.PRotate = TRotateInfoList{};
        AddRotation(*job.PRotate, source, c.Angle);
        job.PWMInfo = watermark;
        TKoPictureInfoManager wildcards;
        // A fresh wildcard manager prepares the texts with the same resize and border as the
        // preview side, so counter and destination-size tokens give the same values on both sides.
        PrepareWatermarkTexts(*job.PWMInfo->TwmInfo, job.SrcFiles, {ReadImageInfo(source)},
                              c.Resize ? &*c.Resize : nullptr, c.Border ? &*c.Border : nullptr,
                              wildcards);
        // Anything but exactly one converted file gives a null picture, which the test then
        // rejects.
        if (engine.ConvertImages(job).Converted != 1)
            return {};
        return Rgb(vips::VImage::new_from_file(QFile::encodeName(job.DesFiles[0]).constData()));
    }
};

// The preview of a set-up, with its watermarks laid over it as the view lays them, looks like
// the converted file scaled down.
TEST_P(WhatYouSeeIsWhatYouGet, PreviewMatchesTheConvertedFile) {
    const SetUpCase& c = GetParam();
    const QString source = SavePicture(Source(), path(QStringLiteral("photo.png")));
    // The logo is an opaque 200 by 120 red picture with a white rectangle inside, so its placement
    // and opacity are visible.
    const QString logo = SavePicture(
        WithRect(SolidPicture(200, 120, {200, 30, 30, 255}), 40, 30, 120, 60, {255, 255, 255, 255}),
        path(QStringLiteral("logo.png")));
    TCorrectionInfo correct;
    correct.Brightness = 15;
    correct.Contrast = 10;
    correct.Saturation = -20;
    TWatermarkInfo watermark = BothWatermarks(logo);
    TKoPictureInfoManager wildcards;
    // The preview side prepares its own copy of the watermark texts; Convert later gets a freshly
    // built, unprepared copy and prepares that one itself.
    PrepareWatermarkTexts(*watermark.TwmInfo, {source}, {ReadImageInfo(source)},
                          c.Resize ? &*c.Resize : nullptr, c.Border ? &*c.Border : nullptr,
                          wildcards);

    // The preview works on a reduced load, and OriginalSize keeps the full size so that settings
    // given in source pixels can be scaled to it.
    const TPreviewPicture reduced = LoadPreviewPicture(source, PreviewBox, {});
    ASSERT_TRUE(reduced.Error.isEmpty()) << reduced.Error.toStdString();
    TPreviewSettings settings{c.Resize, correct, c.Border, c.Angle};
    const TResult<TPreviewImage> rendered =
        RenderPreview(reduced.Picture, reduced.OriginalSize, settings, {4000, 4000});
    ASSERT_TRUE(rendered.ok()) << rendered.error().toStdString();
    const TPreviewImage& preview = rendered.value();
    QImage shown = Rgb(preview.Picture);
    TPreviewWatermark layers;
    layers.SetWatermark(watermark);
    {
        QPainter painter(&shown);
        // The layers are laid over the whole shown picture with the preview's FBlankScale, the
        // same scale the view passes.
        DrawPreviewLayers(painter, layers.Layers(shown.size(), preview.FBlankScale, {}),
                          QRectF(QPointF(0, 0), shown.size()), preview.FBlankScale);
    }

    const QImage output = Convert(source, c, correct, BothWatermarks(logo));
    ASSERT_FALSE(output.isNull());
    // The converted file must have the preview's OutputSize turned by the angle; at 90 or -90
    // degrees width and height swap.
    const QSize turned = RotatedSize(preview.OutputSize, c.Angle);
    EXPECT_EQ(output.size(), turned);
    // Aspect ratio is ignored because the preview's rounded size can differ slightly in proportion
    // from the output.
    const QImage scaled =
        output.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Edges a pixel apart and the preview's own resample keep it from exact equality.
    EXPECT_GT(Psnr(shown, scaled), 25.0);
}

// Seven set-ups covering the fit, stretch, center and crop rules, a percent resize and the
// original size. They use angles 0, 90, -90 and 180 and both border methods.
INSTANTIATE_TEST_SUITE_P(
    Preview, WhatYouSeeIsWhatYouGet,
    testing::Values(SetUpCase{"Fit", BySize(1024, 768, srFit), Frame(10, byPixel, clBlack), 0},
                    SetUpCase{"Stretch", BySize(900, 900, srStretch), Frame(2, byPersent, Red), 90},
                    SetUpCase{"CenterOnBlue", BySize(1000, 1000, srCenter, Blue),
                              Frame(12, byPixel, RgbToColor(250, 220, 0)), 0},
                    SetUpCase{"CenterTurned", BySize(1200, 700, srCenter, Green),
                              Frame(3, byPersent, clBlack), -90},
                    SetUpCase{"Crop", BySize(700, 700, srCrop), Frame(8, byPixel, Navy), 180},
                    SetUpCase{"Percent", ByPercent(40), Frame(5, byPersent, clWhite), 0},
                    SetUpCase{"OriginalSize", std::nullopt,
                              Frame(20, byPixel, RgbToColor(120, 0, 0)), 90}),
    [](const testing::TestParamInfo<SetUpCase>& info) { return info.param.Name; });
} // namespace
