/*
 * Checks that ProbeSource counts the pages of a source with many pages and that LoadFrame, called
 * for each page in order, returns the matching one. Every page has its own width and grey, so
 * ExpectPage can tell any page from any other by size and mean. TIFFs are written with libtiff in
 * three forms. Two of them are patched after writing so that their chain of directories loops back
 * or points past the end of the file. A GIF built with libvips has one frame read again after all
 * the others.
 */
#include "imageio/ImageLoader.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <functional>
#include <vector>

// Every page of a source of many pages, read one after the other as a conversion reads them:
// each page is the right one, however the file lays out its chain of pages.
namespace {
// Twelve pages keep every grey within 8 bits: the last is 20 x 11 = 220.
constexpr int Pages = 12;
constexpr int PageHeight = 3;

int PageWidth(int page) {
    // Widths 8 to 19, one per page, so a wrong page shows in the width alone.
    return 8 + page;
}

int PageGrey(int page) {
    return 20 * page;
}

// `Pages` grey pages of widths and greys of their own, written by libtiff in `mode`: "wl"
// little-endian, "wb" big-endian, "w8" BigTIFF.
void WriteTiff(const QString& path, const char* mode) {
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), mode);
    ASSERT_NE(tiff, nullptr);
    // Each page is one strip holding all its rows, every pixel the same grey.
    for (int page = 0; page < Pages; ++page) {
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, PageWidth(page));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, PageHeight);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, PageHeight);
        std::vector<uint8_t> row(static_cast<size_t>(PageWidth(page)),
                                 static_cast<uint8_t>(PageGrey(page)));
        for (uint32_t y = 0; y < PageHeight; ++y)
            ASSERT_EQ(TIFFWriteScanline(tiff, row.data(), y, 0), 1);
        // Writing the directory ends this page, so the next pass of the loop starts a new one.
        ASSERT_TRUE(TIFFWriteDirectory(tiff));
    }
    TIFFClose(tiff);
}

// Where the directory of page `page` of a little-endian TIFF holds the place of the next one.
qint64 NextLink(const QString& path, int page) {
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
    // A file that did not open, or has no such page, gives -1, which makes the seek in Patch fail
    // its assertion.
    const bool found = tiff && TIFFSetDirectory(tiff, static_cast<tdir_t>(page));
    const qint64 directory = found ? static_cast<qint64>(TIFFCurrentDirOffset(tiff)) : -1;
    if (tiff)
        TIFFClose(tiff);
    QFile file(path);
    if (directory < 0 || !file.open(QIODevice::ReadOnly) || !file.seek(directory))
        return -1;
    const QByteArray count = file.read(2);
    // The entry count is read as a little-endian 16-bit number, so only little-endian files are
    // read right here.
    const int entries = static_cast<uchar>(count[0]) | static_cast<uchar>(count[1]) << 8;
    // Classic TIFF entries are 12 bytes each, so the link follows the 2-byte count and the
    // entries: 10 entries at offset 100 put it at 100 + 2 + 120 = 222.
    return directory + 2 + entries * 12;
}

// Puts four little-endian bytes of `value` at `at`.
void Patch(const QString& path, qint64 at, quint32 value) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    // Least significant byte first, matching the little-endian files it patches.
    const char bytes[] = {static_cast<char>(value), static_cast<char>(value >> 8),
                          static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    ASSERT_EQ(file.write(bytes, 4), 4);
}

quint32 FirstDirectory(const QString& path) {
    QFile file(path);
    // In a classic TIFF the first directory's offset is the four bytes after the 2-byte byte-order
    // mark and the 2-byte version.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(4))
        return 0;
    const QByteArray bytes = file.read(4);
    quint32 value = 0;
    // Building from the last byte back reads the four bytes as little-endian.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<uchar>(bytes[i]);
    return value;
}

struct TPagesCase {
    const char* Name;
    std::function<void(const QString&)> Make;
    int Pages; // the pages a reader finds
};

void ExpectPage(const TImageContext& ctx, int page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(ctx.Image.width(), PageWidth(page));
    EXPECT_EQ(ctx.Image.height(), PageHeight);
    // The mean of band 0 must equal the page's grey exactly, since every pixel of the page has
    // that grey.
    EXPECT_DOUBLE_EQ(ctx.Image.extract_band(0).avg(), PageGrey(page));
}

TEST(PageReader, EveryPageOfATiffIsItsOwn) {
    const TPagesCase cases[] = {
        {"little-endian", [](const QString& path) { WriteTiff(path, "wl"); }, Pages},
        {"big-endian", [](const QString& path) { WriteTiff(path, "wb"); }, Pages},
        {"BigTIFF", [](const QString& path) { WriteTiff(path, "w8"); }, Pages},
        {"the last page links back to the first",
         [](const QString& path) {
             WriteTiff(path, "wl");
             // Setting the last page's link to the first directory makes a loop, and the reader
             // must still find exactly twelve pages.
             Patch(path, NextLink(path, Pages - 1), FirstDirectory(path));
         },
         Pages},
        {"a page links to a page past the end",
         [](const QString& path) {
             WriteTiff(path, "wl");
             // Page 4's link points far past the end of this small file, so the chain stops there
             // and pages 0 to 4 make five.
             Patch(path, NextLink(path, 4), 0x7ffffff0);
         },
         5},
    };
    for (const TPagesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempHome home;
        const QString path = home.path() + QStringLiteral("/pages.tif");
        c.Make(path);
        // Default limits, so no case is refused for its size.
        const TSourceProbe probe = ProbeSource(path, {});
        ASSERT_TRUE(probe.Error.isEmpty()) << probe.Error.toStdString();
        ASSERT_EQ(probe.Frames, c.Pages);
        // Each page is loaded into a fresh context, one after another, as a conversion reads them.
        for (int page = 0; page < probe.Frames; ++page) {
            TImageContext ctx;
            ASSERT_TRUE(LoadFrame(path, probe, page, {}, {}, ctx).ok());
            ExpectPage(ctx, page);
        }
    }
}

// The frames of a GIF in order, and a frame asked for again, further back than the loader's
// cache of rows reaches.
TEST(PageReader, EveryFrameOfAGifIsItsOwn) {
    // Tall frames put frame 2 many rows behind frame 11, which the repeated read at the end relies
    // on.
    constexpr int FrameHeight = 256;
    const TTempHome home;
    const QString path = home.path() + QStringLiteral("/frames.gif");
    std::vector<vips::VImage> frames;
    for (int frame = 0; frame < Pages; ++frame)
        frames.push_back(vips::VImage::black(PageWidth(0), FrameHeight) + PageGrey(frame));
    // The frames are stacked top to bottom, cast to 8 bits and copied, so the page-height field
    // can be set on an image of its own.
    vips::VImage all = vips::VImage::arrayjoin(frames, vips::VImage::option()->set("across", 1))
                           .cast(VIPS_FORMAT_UCHAR)
                           .copy();
    // page-height tells the GIF writer to cut the tall image into frames of 256 rows.
    all.set("page-height", FrameHeight);
    all.write_to_file(QFile::encodeName(path).constData());

    const TSourceProbe probe = ProbeSource(path, {});
    ASSERT_TRUE(probe.Error.isEmpty()) << probe.Error.toStdString();
    ASSERT_EQ(probe.Frames, Pages);
    std::vector<int> order;
    for (int frame = 0; frame < Pages; ++frame)
        order.push_back(frame);
    // Frame 2 once more, after the last frame has been read.
    order.push_back(2);
    for (const int frame : order) {
        SCOPED_TRACE(frame);
        TImageContext ctx;
        ASSERT_TRUE(LoadFrame(path, probe, frame, {}, {}, ctx).ok());
        EXPECT_EQ(ctx.Image.width(), PageWidth(0));
        EXPECT_EQ(ctx.Image.height(), FrameHeight);
        // A tolerance of 1 instead of exact equality, since GIF stores its colours through a
        // palette.
        EXPECT_NEAR(ctx.Image.extract_band(0).avg(), PageGrey(frame), 1.0);
    }
}
} // namespace
