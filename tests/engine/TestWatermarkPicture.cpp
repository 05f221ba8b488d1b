/*
 * Checks LoadWatermarkPicture through its TResult. A readable PNG comes back with its size and
 * alpha. Unreadable, missing, non-regular or oversized sources fail with a non-empty error.
 * Pictures above the size bound are reduced.
 */
#include "engine/WatermarkRun.h"
#include "support/PictureFiles.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
class WatermarkPicture : public testing::Test {
protected:
    TTempHome home;
    QString file(const QString& name) const { return home.path() + QLatin1Char('/') + name; }
};

// The picture of an image watermark goes through the conversion's own loader.
TEST_F(WatermarkPicture, ReadsWhatTheEngineReadsWithinItsLimits) {
    const QString logo =
        SavePicture(SolidPicture(30, 20, {0, 0, 255, 100}), file(QStringLiteral("logo.png")));
    // value() is read only after a load that must succeed.
    const QImage picture = LoadWatermarkPicture(logo, {}, {}).value();
    EXPECT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(qAlpha(picture.pixel(3, 3)), 100);

    const QString text = home.writeFile(QStringLiteral("logo.jpg"), "not a picture");
    const QString fifo = file(QStringLiteral("fifo.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TDecodeLimits small;
    // 500 is below the logo's 600 pixels.
    small.MaxPixels = 500;
    struct Case {
        const char* Name;
        QString Path;
        TDecodeLimits Limits;
    };
    const Case unreadable[] = {{"not a picture", text, {}},
                               {"missing", file(QStringLiteral("gone.png")), {}},
                               {"not a regular file", fifo, {}},
                               {"above the pixel cap", logo, small}};
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.Name);
        const TResult<QImage> picture = LoadWatermarkPicture(c.Path, c.Limits, {});
        // The assertion stops the case before error() is read on a result that succeeded.
        ASSERT_FALSE(picture.ok());
        EXPECT_FALSE(picture.error().isEmpty());
    }
    // Clears the vips errors left by the failed loads.
    vips_error_clear();
}

// A logo above the size bound of output layers is reduced as the layer would reduce it.
TEST_F(WatermarkPicture, LargePictureIsReducedToTheBound) {
    const QString wide =
        SavePicture(SolidPicture(12000, 120, {9, 9, 9}), file(QStringLiteral("wide.png")));
    // Width 12000 becomes 6000, and height 120 becomes 60, in proportion.
    EXPECT_EQ(LoadWatermarkPicture(wide, {}, {}).value().size(), QSize(6000, 60));
    const QString under =
        SavePicture(SolidPicture(5999, 20, {9, 9, 9}), file(QStringLiteral("under.png")));
    EXPECT_EQ(LoadWatermarkPicture(under, {}, {}).value().size(), QSize(5999, 20));
}
} // namespace
