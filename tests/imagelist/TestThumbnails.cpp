/*
 * Tests thumbnail decoding and the model's background thumbnail loading. Pictures are made with
 * libvips, written to a temporary home and passed to DecodeThumbnail. It must fit them in the box
 * without enlarging, honour orientation and bottom-up rows, keep transparency, show a raw file's
 * preview or its developed data, and give a null image for anything it cannot read. The model
 * tests ask for thumbnails through data roles and pump the event loop until dataChanged reports
 * results. They cover the loading, ready and failed states, holding requests, the byte budget that
 * lets older thumbnails go, and dropping late results for removed rows. The last test checks the
 * decode limits against bombs and refused paths.
 */
#include "imagelist/DownloadedImage.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ThumbnailLoader.h"

#include "ImageListFiles.h"
#include "support/DecodeBombs.h"
#include "support/RawFiles.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
// Pumps the event loop in slices of up to 20 ms until the condition holds or time runs out. It
// then checks once more, so a result delivered in the last slice still counts.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A black three-band JPEG carrying the given orientation tag; EXIF orientation 6 is a quarter
// turn, so a 64 by 32 picture should decode as 32 by 64.
QString WriteTurned(const QString& path, int width, int height, int orientation) {
    vips::VImage image =
        vips::VImage::black(width, height, vips::VImage::option()->set("bands", 3)).copy();
    image.set(VIPS_META_ORIENTATION, orientation);
    image.cast(VIPS_FORMAT_UCHAR).jpegsave(QFile::encodeName(path).constData());
    return path;
}

// A Targa picture, white above and black below, as ImageMagick writes it: rows bottom-up.
QString WriteTarga(const QString& path) {
    // The top 16 rows are white; read top-down instead of bottom-up, the pixel checked at row 4
    // would come out black.
    const vips::VImage picture =
        WithRect(SolidPicture(32, 32, {0, 0, 0}), 0, 0, 32, 16, {255, 255, 255});
    picture.magicksave(QFile::encodeName(path).constData(),
                       vips::VImage::option()->set("format", "TGA"));
    return path;
}

class Thumbnails : public testing::Test {
protected:
    TTempHome home;
    QString file(const QString& name) const { return home.path() + QStringLiteral("/") + name; }
};

TEST_F(Thumbnails, FitTheBoxUprightAndNeverGrow) {
    // 1000 by 500 shrinks to 112 by 56, keeping its 2:1 ratio; 30 by 20 is left at its size rather
    // than enlarged.
    const QImage wide = DecodeThumbnail(WriteImage(file(QStringLiteral("wide.jpg")), 1000, 500));
    EXPECT_EQ(wide.size(), QSize(112, 56));
    const QImage small = DecodeThumbnail(WriteImage(file(QStringLiteral("small.png")), 30, 20));
    EXPECT_EQ(small.size(), QSize(30, 20));
    const QImage turned = DecodeThumbnail(WriteTurned(file(QStringLiteral("t.jpg")), 64, 32, 6));
    EXPECT_EQ(turned.size(), QSize(32, 64));
    const QImage targa = DecodeThumbnail(WriteTarga(file(QStringLiteral("rows.tga"))));
    EXPECT_EQ(targa.pixel(16, 4), qRgb(255, 255, 255));
}

TEST_F(Thumbnails, CameraRawShowsItsPreviewUprightOrItsDevelopedData) {
    // With a preview present, the thumbnail is 30 by 40 and keeps the preview's colour.
    const QImage preview = DecodeThumbnail(WriteDng(file(QStringLiteral("preview.dng")), true, 6));
    ASSERT_EQ(preview.size(), QSize(30, 40));
    EXPECT_EQ(preview.pixel(10, 20), qRgb(220, 30, 30));

    // Without a preview the sensor data is developed at half size.
    const QImage developed = DecodeThumbnail(WriteDng(file(QStringLiteral("bare.dng")), false, 1));
    // The developed data does not show the preview's colour, so the sensor data was used.
    EXPECT_EQ(developed.size(), QSize(32, 24));
    EXPECT_NE(developed.pixel(16, 12), qRgb(220, 30, 30));

    // A copy cut to 200 bytes keeps the file's start but loses its data, and must decode to
    // nothing rather than to a partial image.
    const QString broken = file(QStringLiteral("broken.dng"));
    QFile::copy(file(QStringLiteral("bare.dng")), broken);
    QFile::resize(broken, 200);
    EXPECT_TRUE(DecodeThumbnail(broken).isNull());
}

TEST_F(Thumbnails, KeepTransparencyAndShowGreyAsColour) {
    // A one-band grey PNG of value 200 comes out as RGB 200, 200, 200.
    const vips::VImage grey = vips::VImage::black(20, 10) + 200;
    grey.cast(VIPS_FORMAT_UCHAR)
        .pngsave(QFile::encodeName(file(QStringLiteral("g.png"))).constData());
    const QImage fromGrey = DecodeThumbnail(file(QStringLiteral("g.png")));
    ASSERT_FALSE(fromGrey.isNull());
    EXPECT_EQ(fromGrey.pixel(0, 0), qRgb(200, 200, 200));

    // Four bands of zeros: the alpha channel survives and stays fully transparent.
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
    const QByteArray jpeg = EncodedBytes(noise, ".jpg");
    WriteBytes(file(QStringLiteral("cut.jpg")), jpeg.left(jpeg.size() / 2));
    // A named pipe is not a regular file; like the cut JPEG and the absent path, it must give a
    // null image.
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

    // The first request returns no image and the state loading. Each row then reports once: the
    // 200 by 100 JPEG becomes ready at 112 by 56, and the junk file fails.
    EXPECT_TRUE(
        model.data(model.index(0, 0), TImageListModel::ThumbnailRole).value<QImage>().isNull());
    EXPECT_EQ(state(0), TImageListModel::tsLoading);
    EXPECT_EQ(state(1), TImageListModel::tsLoading);
    ASSERT_TRUE(WaitUntil([&] { return changes == 2; }));

    EXPECT_EQ(state(0), TImageListModel::tsReady);
    EXPECT_EQ(model.data(model.index(0, 0), TImageListModel::ThumbnailRole).value<QImage>().size(),
              QSize(112, 56));
    EXPECT_EQ(state(1), TImageListModel::tsFailed);
}

// While held, asked thumbnails wait; released, they all come.
TEST_F(Thumbnails, HeldDecodingWaitsUntilReleased) {
    TImageListModel model;
    // Held before appending, so none of the requests reaches decoding.
    model.holdThumbnails(true);
    std::vector<TImageListEntry> entries;
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        entries.push_back({WriteImage(file(name), 64, 64), name, {}, 0});
    }
    model.append(std::move(entries));
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    for (int row = 0; row < 3; ++row)
        model.data(model.index(row, 0), TImageListModel::ThumbnailRole);
    // 300 ms without a change shows the requests waiting; release then delivers all three.
    EXPECT_FALSE(WaitUntil([&] { return changes > 0; }, 300));
    model.holdThumbnails(false);
    ASSERT_TRUE(WaitUntil([&] { return changes == 3; }));
}

TEST_F(Thumbnails, OldestLetGoBeyondTheBudget) {
    TImageListModel model;
    std::vector<TImageListEntry> entries;
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("%1.jpg").arg(i);
        entries.push_back({WriteImage(file(name), 112, 112), name, {}, 0});
    }
    model.append(std::move(entries));
    // A 112 by 112 picture fills the box exactly and costs 112·112·4 = 50,176 bytes, so the budget
    // holds two thumbnails.
    const qint64 one = 112 * 112 * 4;
    model.setThumbnailBudget(2 * one);
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });

    for (int row = 0; row < 6; ++row) {
        model.data(model.index(row, 0), TImageListModel::ThumbnailRole);
        ASSERT_TRUE(WaitUntil([&] { return changes == row + 1; }));
        // Each result keeps the total within 100,352 bytes, so from the third on an older
        // thumbnail is let go.
        EXPECT_LE(model.thumbnailBytes(), 2 * one);
    }
    EXPECT_EQ(model.thumbnailBytes(), 2 * one);
    // The one let go is decoded again when it is next shown.
    EXPECT_EQ(model.data(model.index(0, 0), TImageListModel::ThumbnailStateRole).toInt(),
              TImageListModel::tsLoading);
    // Decoding row 0 again is the seventh change.
    ASSERT_TRUE(WaitUntil([&] { return changes == 7; }));
}

// Rows removed and a list cleared while their thumbnails are decoded, then a new list: the
// late results arrive before the new list's (each worker hands its results over in order) and
// are dropped, so only the new rows change and count.
TEST_F(Thumbnails, EntriesRemovedWhileDecodingAreForgotten) {
    TImageListModel model;
    const auto list = [&](const QString& prefix) {
        std::vector<TImageListEntry> entries;
        for (int i = 0; i < 20; ++i) {
            const QString name = prefix + QString::number(i) + QStringLiteral(".jpg");
            entries.push_back({WriteImage(file(name), 600, 400), name, {}, 0});
        }
        model.append(std::move(entries));
        for (int row = 0; row < model.count(); ++row)
            model.data(model.index(row, 0), TImageListModel::ThumbnailRole);
    };
    QList<int> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first) { changed << first.row(); });

    list(QStringLiteral("old"));
    // The first result is in: the workers are on the next rows.
    ASSERT_TRUE(WaitUntil([&] { return !changed.isEmpty(); }));
    // The first ten rows are removed and the list cleared while the workers are still decoding old
    // rows.
    model.removeImages({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    model.clear();
    changed.clear();
    list(QStringLiteral("new"));
    ASSERT_TRUE(WaitUntil([&] { return changed.size() >= 20; }));
    // One more pass lets any late result arrive before the rows are counted.
    QCoreApplication::processEvents();

    std::sort(changed.begin(), changed.end());
    QList<int> everyRowOnce;
    for (int row = 0; row < 20; ++row)
        everyRowOnce << row;
    EXPECT_EQ(changed, everyRowOnce);
    // 600 by 400 fits the box as 112 by 75, so twenty thumbnails at 4 bytes a pixel make the
    // total.
    EXPECT_EQ(model.thumbnailBytes(), 20 * qint64(112 * 75 * 4));
}
} // namespace

// The list's readers of pictures from outside pass the conversion's decode gate: every bomb,
// read within the default limits, is refused under tight ones, and every refused path too.
TEST_F(Thumbnails, ListReadersPassTheDecodeGate) {
    // Tight limits come from the bomb set's own maxima. Each bomb decodes under the default
    // limits, so a null result under tight ones comes from the gate, not from a broken file.
    const TDecodeLimits tight{BombMaxPixels, BombMaxPages};
    for (const TDecodeCase& bomb : WriteDecodeBombs(home.path())) {
        SCOPED_TRACE(bomb.Name.toStdString());
        EXPECT_FALSE(DecodeThumbnail(bomb.Path).isNull());
        EXPECT_TRUE(DecodeThumbnail(bomb.Path, ThumbnailBox, tight).isNull());
        if (bomb.Raw)
            continue; // a download is read as the imaging library reads its bytes
        QFile file(bomb.Path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // DecodedImageExtension applies the same limits to bytes in memory, giving a value only
        // when they pass.
        EXPECT_TRUE(DecodedImageExtension(bytes).has_value());
        EXPECT_FALSE(DecodedImageExtension(bytes, tight).has_value());
    }
    // Refused paths give no thumbnail even under the default limits.
    for (const TDecodeCase& refused : MakeRefusedPaths(home.path())) {
        SCOPED_TRACE(refused.Name.toStdString());
        EXPECT_TRUE(DecodeThumbnail(refused.Path).isNull());
    }
}
