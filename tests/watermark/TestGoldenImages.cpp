/*
 * Renders two complete watermark settings onto the same gradient and compares each with a stored
 * reference picture. Each case builds layers from its settings and an in-memory logo, applies them
 * to the backdrop, then compares pixel by pixel. When updating, the rendering is saved as the new
 * reference and the test fails on purpose.
 */
#include "watermark/OutputWatermark.h"

#include "watermark/LayerFixtures.h"

#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// A few whole renderings compared with reference pictures made on this stack. Fonts and
// anti-aliasing may differ by a few levels between library builds, hence the tolerance.
// ORVELLE_UPDATE_GOLDEN=1 writes the references anew and fails: a picture compared with
// itself proves nothing.
namespace {
// A diagonal gradient, so watermarks are checked over changing colours rather than one flat tone.
QImage Backdrop(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(200, 170, 120));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// An opaque red disc with a black outline beside a translucent blue rectangle, on a transparent
// ground, so alpha blending shows in the result.
QImage Logo() {
    QImage image(120, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4));
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(QRectF(4, 4, 52, 52));
    painter.setBrush(QColor(30, 30, 220, 160));
    painter.drawRect(QRectF(64, 12, 50, 36));
    return image;
}

struct GoldenCase {
    const char* Name;
    TWatermarkInfo Info;
    QPointF Blank;
};
// Lets gtest print the case by its name instead of its bytes.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.Name;
}

// Two lines, right-aligned, with an outline and a default shadow, near the bottom-right corner and
// turned 350 degrees.
TWatermarkInfo OutlinedShadowedText() {
    TWatermarkInfo info;
    TTextWatermarkInfo& tw = info.TwmInfo.emplace();
    tw.TextInfo.Text = {QStringLiteral("Orvelle"), QStringLiteral("© 2024")};
    tw.TextInfo.FontAlign = saRight;
    tw.TextInfo.FontColor = 0xFFFFFFFF;
    tw.TextInfo.EdgeColor = 0xFF202020;
    tw.Shadow = TShadowInfo{};
    tw.Align.ModeIdx = amButtomRight;
    tw.Align.OffsetX = -3;
    tw.Align.OffsetY = -3;
    tw.Scale = 45;
    tw.Rotate = 350;
    return info;
}

TWatermarkInfo TiledLogoWithGap() {
    TWatermarkInfo info;
    TImageWatermarkInfo& iw = info.IwmInfo.emplace();
    iw.Mode = wmTile;
    iw.Scale = 20;
    iw.Gap = 60;
    iw.rotate = 20;
    iw.Opacity = 70;
    return info;
}

class GoldenImages : public testing::TestWithParam<GoldenCase> {};

// Largest channel difference; alpha is ignored because both pictures are opaque.
int Difference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST_P(GoldenImages, MatchTheReference) {
    const GoldenCase& c = GetParam();
    // A real file whose path the image layer keeps, while its picture comes from Logo().
    const TPictureFile logoFile;
    TWatermarkInfo info = c.Info;
    if (info.IwmInfo)
        info.IwmInfo->ImageFileName = logoFile.Path();
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(info, Logo());
    QImage picture = Backdrop(320, 240);
    EXPECT_TRUE(output.ApplyWatermark(picture, c.Blank, 0).ok());

    const QString path = qEnvironmentVariable("ORVELLE_TEST_DATA") +
                         QStringLiteral("/watermark-golden-%1.png").arg(c.Name);
    // Update mode saves this rendering as the reference, then fails so it is never taken for a
    // pass.
    if (qEnvironmentVariableIntValue("ORVELLE_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(picture.save(path));
        FAIL() << "wrote " << path.toStdString() << ": compare against it without "
               << "ORVELLE_UPDATE_GOLDEN";
    }
    const QImage reference = QImage(path).convertToFormat(QImage::Format_RGB32);
    // A missing reference loads as a null picture, so this fails and names the expected path.
    ASSERT_EQ(reference.size(), picture.size()) << path.toStdString();
    long long total = 0;
    int far = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int d = Difference(picture.pixel(x, y), reference.pixel(x, y));
            total += d;
            far += d > 40;
        }
    }
    const double pixels = double(picture.width()) * picture.height();
    // Mean difference under one level per pixel.
    EXPECT_LT(double(total) / pixels, 1.0);
    // For 320 by 240 that is fewer than about 154 pixels off by more than 40 levels.
    EXPECT_LT(far, pixels * 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    Renderings, GoldenImages,
    testing::Values(GoldenCase{"text-outline-shadow", OutlinedShadowedText(), {0, 0}},
                    GoldenCase{"tiled-logo-gap", TiledLogoWithGap(), {0.1, 0}}),
    [](const auto& info) {
        std::string name = info.param.Name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });
} // namespace
