/*
 * Tests thumbnail decoding and the image list model that caches thumbnails. DecodeThumbnail scales
 * a picture down into a 112-pixel box, shows it upright, never enlarges it, keeps alpha, turns
 * grey into RGB, and gives a null image when it cannot decode. TImageListModel decodes in the
 * background once its data is asked for, and it emits dataChanged when each decode ends. It
 * reports progress through ThumbnailStateRole and lets the oldest thumbnails go once their bytes
 * pass the budget. The model tests drive the event loop through WaitUntil to receive those
 * signals.
 */
#include "engine/UnitImageListModel.h"
#include "engine/UnitThumbnailLoader.h"

#include "ImageListFiles.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>

namespace {
// Pumps events in slices of up to 20 ms until the condition holds or the timeout ends, then
// returns the condition's last value.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Writes a black 3-band JPEG carrying the given EXIF orientation; orientation 6 swaps width and
// height when the picture is shown upright.
QString WriteTurned(const QString& path, int width, int height, int orientation) {
    vips::VImage image =
        vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)).copy();
    image.set(VIPS_META_ORIENTATION, orientation);
    image.cast(VIPS_FORMAT_UCHAR).jpegsave(QFile::encodeName(path).constData());
    return path;
}

class Thumbnails : public testing::Test {
protected:
    TTempHome home;
    QString file(const QString& name) const { return home.path() + QStringLiteral("/") + name; }
};

TEST_F(Thumbnails, FitTheBoxUprightAndNeverGrow) {
    // 1000x500 scaled to fit 112 gives 112x56; 30x20 already fits and stays as it is.
    const QImage wide = DecodeThumbnail(WriteImage(file(QStringLiteral("wide.jpg")), 1000, 500));
    EXPECT_EQ(wide.size(), QSize(112, 56));
    const QImage small = DecodeThumbnail(WriteImage(file(QStringLiteral("small.png")), 30, 20));
    EXPECT_EQ(small.size(), QSize(30, 20));
    const QImage turned = DecodeThumbnail(WriteTurned(file(QStringLiteral("t.jpg")), 64, 32, 6));
    // The 64x32 JPEG with orientation 6 comes out as 32x64.
    EXPECT_EQ(turned.size(), QSize(32, 64));
}

TEST_F(Thumbnails, KeepTransparencyAndShowGreyAsColour) {
    // Single-band grey at 200 must become the RGB pixel 200,200,200.
    const vips::VImage grey = vips::VImage::black(20, 10) + 200;
    grey.cast(VIPS_FORMAT_UCHAR)
        .pngsave(QFile::encodeName(file(QStringLiteral("g.png"))).constData());
    const QImage fromGrey = DecodeThumbnail(file(QStringLiteral("g.png")));
    ASSERT_FALSE(fromGrey.isNull());
    EXPECT_EQ(fromGrey.pixel(0, 0), qRgb(200, 200, 200));

    // Four zero bands make a fully transparent picture, whose alpha must survive.
    const vips::VImage clear = vips::VImage::black(20, 10, vips::VImage::option()->set("bands", 4))
                                   .cast(VIPS_FORMAT_UCHAR);
    clear.pngsave(QFile::encodeName(file(QStringLiteral("a.png"))).constData());
    const QImage fromClear = DecodeThumbnail(file(QStringLiteral("a.png")));
    ASSERT_FALSE(fromClear.isNull());
    EXPECT_TRUE(fromClear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(fromClear.pixel(0, 0)), 0);
}

TEST_F(Thumbnails, NothingFromWhatCannotBeDecoded) {
    // A noisy picture, so that half of its bytes leave the header but not the pixels.
    const vips::VImage noise = vips::VImage::gaussnoise(400, 300).cast(VIPS_FORMAT_UCHAR);
    void* buffer = nullptr;
    size_t size = 0;
    noise.write_to_buffer(".jpg", &buffer, &size);
    // Only the first half of the JPEG bytes is written.
    WriteBytes(file(QStringLiteral("cut.jpg")),
               QByteArray(static_cast<const char*>(buffer), static_cast<qsizetype>(size / 2)));
    g_free(buffer);
    // Decoding the named pipe must return a null image, just like the cut file and the missing
    // one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);

    for (const char* name : {"cut.jpg", "pipe.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(DecodeThumbnail(file(QString::fromLatin1(name))).isNull());
    }
}

TEST_F(Thumbnails, ListDecodesWhenAskedAndFillsIn) {
    TImageListModel model;
    model.append(
        {{WriteImage(file(QStringLiteral("a.jpg")), 200, 100), QStringLiteral("a.jpg"), {}, 0},
         {WriteBytes(file(QStringLiteral("b.jpg")), "junk"), QStringLiteral("b.jpg"), {}, 0}});
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    const auto state = [&](int row) {
        return model.data(model.index(row, 0), TImageListModel::ThumbnailStateRole).toInt();
    };

    EXPECT_TRUE(
        model.data(model.index(0, 0), TImageListModel::ThumbnailRole).value<QImage>().isNull());
    EXPECT_EQ(state(0), TImageListModel::tsLoading);
    EXPECT_EQ(state(1), TImageListModel::tsLoading);
    // Each row ends its decode with one dataChanged, so two signals mean both are done.
    ASSERT_TRUE(WaitUntil([&] { return changes == 2; }));

    EXPECT_EQ(state(0), TImageListModel::tsReady);
    EXPECT_EQ(model.data(model.index(0, 0), TImageListModel::ThumbnailRole).value<QImage>().size(),
              QSize(112, 56));
    // A failed decode reports tsFailed, not tsLoading.
    EXPECT_EQ(state(1), TImageListModel::tsFailed);
}

TEST_F(Thumbnails, OldestLetGoBeyondTheBudget) {
    TImageListModel model;
    std::vector<TImageListEntry> entries;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        entries.push_back({WriteImage(file(name), 112, 112), name, {}, 0});
    }
    model.append(std::move(entries));
    // Each 112x112 thumbnail takes 4 bytes per pixel, so the budget holds exactly two.
    const qint64 one = 112 * 112 * 4;
    model.setThumbnailBudget(2 * one);
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });

    for (int row = 0; row < 6; ++row) {
        model.data(model.index(row, 0), TImageListModel::ThumbnailRole);
        // Each row is requested and then waited for, so the order of decoding is the order of
        // rows.
        ASSERT_TRUE(WaitUntil([&] { return changes == row + 1; }));
        EXPECT_LE(model.thumbnailBytes(), 2 * one);
    }
    EXPECT_EQ(model.thumbnailBytes(), 2 * one);
    // The one let go is decoded again when it is next shown.
    EXPECT_EQ(model.data(model.index(0, 0), TImageListModel::ThumbnailStateRole).toInt(),
              TImageListModel::tsLoading);
    ASSERT_TRUE(WaitUntil([&] { return changes == 7; }));
}

TEST_F(Thumbnails, EntriesRemovedWhileDecodingAreForgotten) {
    TImageListModel model;
    std::vector<TImageListEntry> entries;
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        entries.push_back({WriteImage(file(name), 600, 400), name, {}, 0});
    }
    model.append(std::move(entries));
    // All twenty decodes are requested at once and are still running when the entries are removed.
    for (int row = 0; row < 20; ++row)
        model.data(model.index(row, 0), TImageListModel::ThumbnailRole);

    model.removeImages({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    model.clear();
    QCoreApplication::processEvents();

    // Results for removed entries add nothing to the thumbnail bytes.
    EXPECT_EQ(model.thumbnailBytes(), 0);
}
} // namespace
