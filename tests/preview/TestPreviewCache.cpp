/*
 * Checks TKoPreviewmanager, which keeps reduced copies of pictures for a window of list positions
 * around a centre and makes them in the background. SetUp gives the 800 x 800 box and the counts
 * 10 and 20; the first test shows that they keep 10 entries behind the centre and 20 ahead. Made
 * asks for an entry and waits on PreviewReady until it is ready. The other tests use it to check
 * sizes, error reasons and what becomes of copies that finish too late.
 */
#include "preview/PreviewManager.h"

#include "support/PictureFiles.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace {
constexpr QSize Box{800, 800};

class PreviewCache : public testing::Test {
protected:
    TTempHome home;
    TKoPreviewmanager cache;

    void SetUp() override { cache.Initialize(Box, 10, 20); }
    QString file(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    // The entry of the file once its copy has been made.
    const TKoPreviewmanager::TEntry& Made(const QString& path) {
        QSignalSpy ready(&cache, &TKoPreviewmanager::PreviewReady);
        const TKoPreviewmanager::TEntry& entry = cache.GetPreview(path);
        while (!entry.Ready && ready.wait(10000)) {
        }
        EXPECT_TRUE(cache.GetPreview(path).Ready) << path.toStdString();
        return cache.GetPreview(path);
    }
};

// Re-centring at 50 and then at 0 keeps the entries 0 to 20 and none of 40 to 70.
TEST_F(PreviewCache, KeepsTheWindowAroundTheCentre) {
    QStringList files;
    for (int i = 0; i < 100; ++i)
        files << file(QStringLiteral("%1.jpg").arg(i));
    // Centre 50 keeps 40 to 70, which is 31 entries.
    cache.PreviewCenterChange(50, files);
    EXPECT_EQ(cache.Count(), 31);
    // Centre 0 has nothing behind it, so 0 to 20 is 21 entries.
    cache.PreviewCenterChange(0, files);
    EXPECT_EQ(cache.Count(), 21);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(cache.HasPreview(files[i]), i <= 20) << i;
    // A file that left the list leaves the cache at the next change.
    files.removeAt(3);
    // With 3.jpg removed, position 20 now holds 21.jpg, so the same centre takes it in.
    cache.PreviewCenterChange(0, files);
    EXPECT_FALSE(cache.HasPreview(file(QStringLiteral("3.jpg"))));
    EXPECT_TRUE(cache.HasPreview(file(QStringLiteral("21.jpg"))));
}

TEST_F(PreviewCache, CopyFitsTheBoxAndKnowsTheWholeSize) {
    const QString photo = file(QStringLiteral("photo.jpg"));
    ASSERT_FALSE(SavePicture(Gradient(3000, 2000), photo).isEmpty());
    const TKoPreviewmanager::TEntry& entry = Made(photo);
    EXPECT_TRUE(entry.Preview.Error.isEmpty());
    EXPECT_EQ(entry.Preview.OriginalSize, QSize(3000, 2000));
    // 3000 x 2000 shrunk to 800 wide is 800 x 533.3, kept as 533.
    EXPECT_EQ(QSize(entry.Preview.Picture.width(), entry.Preview.Picture.height()),
              QSize(800, 533));
    EXPECT_EQ(cache.GetImageOriginSize(photo), QSize(3000, 2000));

    const QString small = file(QStringLiteral("small.png"));
    ASSERT_FALSE(SavePicture(Gradient(120, 90), small).isEmpty());
    EXPECT_EQ(Made(small).Preview.Picture.width(), 120) << "never enlarged";
}

TEST_F(PreviewCache, CopyIsTurnedUprightAsTheConversionTurnsIt) {
    const QString data = SharedPhoto(QStringLiteral("orientation/landscape_1.jpg"));
    if (data.isEmpty())
        GTEST_SKIP() << "no shared camera photographs";
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString path =
            SharedPhoto(QStringLiteral("orientation/landscape_%1.jpg").arg(orientation));
        const TKoPreviewmanager::TEntry& entry = Made(path);
        EXPECT_EQ(entry.Preview.OriginalSize, QSize(600, 450));
        EXPECT_EQ(entry.Preview.Picture.width(), 600);
    }
}

// A picture that cannot be shown says why, and a bomb is refused from its header.
TEST_F(PreviewCache, UnreadableSourcesGiveTheirReason) {
    const QString text = home.writeFile(QStringLiteral("notes.jpg"), "not a picture");
    const QString fifo = file(QStringLiteral("fifo.jpg"));
    // Opening a fifo for reading waits for a writer, and none ever comes; the entry must still end
    // with an error.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString wide = file(QStringLiteral("wide.png"));
    ASSERT_FALSE(SavePicture(Gradient(2000, 10), wide).isEmpty());
    TDecodeLimits small;
    // The 2000 x 10 picture has 20,000 pixels, twice this limit, so its header alone is enough to
    // refuse it.
    small.MaxPixels = 10'000;
    cache.Initialize(Box, 10, 20, small);
    for (const QString& path : {text, fifo, wide, file(QStringLiteral("gone.jpg"))}) {
        SCOPED_TRACE(path.toStdString());
        const TKoPreviewmanager::TEntry& entry = Made(path);
        EXPECT_FALSE(entry.Preview.Error.isEmpty());
        EXPECT_EQ(entry.Preview.OriginalSize, QSize());
    }
    EXPECT_TRUE(Made(wide).Preview.Error.contains(QStringLiteral("too large")));
}

// A copy finished after its entry left the cache does not bring the entry back.
TEST_F(PreviewCache, LateCopiesAreDropped) {
    const QString large = file(QStringLiteral("large.png"));
    const QString other = file(QStringLiteral("other.png"));
    ASSERT_FALSE(SavePicture(Gradient(4000, 3000), large).isEmpty());
    ASSERT_FALSE(SavePicture(Gradient(40, 30), other).isEmpty());
    QSignalSpy ready(&cache, &TKoPreviewmanager::PreviewReady);
    cache.CreatePreview(large);
    // No events are handled here, so the copy of `large` cannot arrive before it is removed.
    while (cache.Pending() > 0)
        std::this_thread::yield();
    cache.RemovePreview(large);
    // Made runs the event loop, which delivers the late copy of large after its entry is gone.
    Made(other);
    EXPECT_FALSE(cache.HasPreview(large));
    // Only one PreviewReady arrived, the one for other, so the late copy raised none.
    ASSERT_EQ(ready.size(), 1);
    EXPECT_EQ(ready.front().front().toString(), other);
}
} // namespace
