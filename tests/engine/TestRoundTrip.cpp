/*
 * Checks that a picture written by the engine in each format, under several option sets, reads
 * back through the program's own loader close to what that format should hold. A 96x64 gradient
 * PNG is converted by a TEngineRun fixture to one output. It is probed and decoded as frame 0, and
 * then compared band by band with the source, or with the source reduced to the case's palette.
 * Both sides are first brought to sRGB with alpha, as doubles, and the largest and mean absolute
 * differences must stay within the case's loss.
 */
#include "EngineRunFixture.h"
#include "imageio/ImageLoader.h"
#include "imageio/Palette.h"
#include "support/PictureFiles.h"
#include "support/TestPrinters.h"

#include <functional>

#include <gtest/gtest.h>

namespace {
using vips::VImage;

// How far the picture read back may stray from the one expected: none for a lossless
// format, a little for JPEG.
struct TLoss {
    // In sample units on the picture's own scale, both zero for a lossless format.
    double Max = 0;
    double Mean = 0;
};
constexpr TLoss Lossless{};
// JPEG may be off by up to 48 on one sample, and by 2 on average.
constexpr TLoss Jpeg{48, 2};

// One format with one set of its options, written by the engine and read by the program's
// own loader.
struct TRoundTripCase {
    const char* Name;
    TImageFormat Format;
    TFormatInfo Options;
    int Colours; // the palette the picture is reduced to, 0 for none
    TLoss Loss;
};

// Builds a record of type R with its default values, lets the lambda set some fields, and returns
// it as TFormatInfo.
template <class R> TFormatInfo With(std::function<void(R&)> set) {
    R record;
    set(record);
    return record;
}

// Sets only the colour depth code and compression code, whose meaning depends on the format
// record.
template <class R> TFormatInfo Depth(int code, int compression = 0) {
    return With<R>([=](R& r) {
        r.ColorDepth = code;
        r.Compression = compression;
    });
}

std::vector<TRoundTripCase> Cases() {
    return {
        {"JpegDefault", ifJpg, TJpgFormatInfo{}, 0, Jpeg},
        {"JpegBest", ifJpg, With<TJpgFormatInfo>([](auto& r) { r.Quality = 100; }), 0, Jpeg},
        {"JpegProgressive", ifJpg, With<TJpgFormatInfo>([](auto& r) {
             r.Progressive = true;
             r.OptimalHuffman = true;
         }),
         0, Jpeg},
        {"BmpDefault", ifBmp, TBmpFormatInfo{}, 0, Lossless},
        {"Bmp24", ifBmp, Depth<TBmpFormatInfo>(0), 0, Lossless},
        {"Bmp256", ifBmp, Depth<TBmpFormatInfo>(1), 256, Lossless},
        {"Bmp256Rle", ifBmp, Depth<TBmpFormatInfo>(1, 1), 256, Lossless},
        {"Bmp16", ifBmp, Depth<TBmpFormatInfo>(2), 16, Lossless},
        {"Bmp16Rle", ifBmp, Depth<TBmpFormatInfo>(2, 1), 16, Lossless},
        {"Bmp2", ifBmp, Depth<TBmpFormatInfo>(3), 2, Lossless},
        {"PngDefault", ifPng, TPngFormatInfo{}, 0, Lossless},
        {"Png32", ifPng, Depth<TPngFormatInfo>(0, 5), 0, Lossless},
        {"Png24", ifPng, Depth<TPngFormatInfo>(1, 5), 0, Lossless},
        {"Png256", ifPng, Depth<TPngFormatInfo>(2, 5), 256, Lossless},
        {"PngStoredInterlaced", ifPng, With<TPngFormatInfo>([](auto& r) {
             r.Compression = 0;
             r.Interlaced = true;
         }),
         0, Lossless},
        {"PngPaeth", ifPng, With<TPngFormatInfo>([](auto& r) {
             r.Compression = 9;
             r.Filter = 2;
         }),
         0, Lossless},
        {"TgaPlain", ifTga, TTgaFormatInfo{}, 0, Lossless},
        {"TgaRle", ifTga, Depth<TTgaFormatInfo>(-1, 1), 0, Lossless},
        {"Tga32", ifTga, Depth<TTgaFormatInfo>(0, 1), 0, Lossless},
        {"Tga24", ifTga, Depth<TTgaFormatInfo>(1), 0, Lossless},
        {"Tga256", ifTga, Depth<TTgaFormatInfo>(2), 256, Lossless},
        {"Tga256Rle", ifTga, Depth<TTgaFormatInfo>(2, 1), 256, Lossless},
        {"TiffNone", ifTiff, TTiffFormatInfo{}, 0, Lossless},
        {"TiffLzw", ifTiff, With<TTiffFormatInfo>([](auto& r) { r.Compression = 5; }), 0, Lossless},
        {"TiffZip", ifTiff, With<TTiffFormatInfo>([](auto& r) { r.Compression = 9; }), 0, Lossless},
        {"TiffJpeg", ifTiff, With<TTiffFormatInfo>([](auto& r) { r.Compression = 7; }), 0, Jpeg},
        {"Tiff24", ifTiff, Depth<TTiffFormatInfo>(0), 0, Lossless},
        {"Tiff256Lzw", ifTiff, Depth<TTiffFormatInfo>(1, 5), 256, Lossless},
        {"Tiff16", ifTiff, Depth<TTiffFormatInfo>(2), 16, Lossless},
        {"Tiff2", ifTiff, Depth<TTiffFormatInfo>(3), 2, Lossless},
        {"Gif", ifGif, TGifFormatInfo{}, 256, Lossless},
        {"GifInterlaced", ifGif, With<TGifFormatInfo>([](auto& r) { r.Interlaced = true; }), 256,
         Lossless},
        {"Psd", ifPsd, TPsdFormatInfo{}, 0, Lossless},
        {"Icon", ifIco, std::monostate{}, 0, Lossless},
        {"Pcx", ifPcx, std::monostate{}, 0, Lossless},
    };
}

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const TRoundTripCase& c, std::ostream* os) {
    *os << c.Name;
}

// Opaque sRGB with an alpha band, so that pictures with and without one compare.
VImage Comparable(VImage picture) {
    // Grey pictures, with or without alpha, are turned into sRGB so that band counts match.
    if (picture.bands() < 3 || picture.bands() == 2)
        picture = picture.colourspace(VIPS_INTERPRETATION_sRGB);
    if (!picture.has_alpha())
        picture = picture.bandjoin_const({255});
    // Doubles let the subtraction go below zero before abs.
    return picture.cast(VIPS_FORMAT_DOUBLE);
}

// The picture the format is meant to hold: the source, or its reduction to the palette.
VImage Expected(const VImage& source, int colours) {
    if (colours == 0)
        return source;
    TPaletteImage reduced = ReduceToPalette(source, colours);
    TImageContext palette;
    palette.Image = reduced.Indexes;
    palette.Palette = reduced.Colors;
    return PaletteColours(palette);
}

class RoundTrip : public TEngineRun, public testing::WithParamInterface<TRoundTripCase> {};

TEST_P(RoundTrip, WrittenPictureReadsBackWithinTheFormatsLoss) {
    const TRoundTripCase& c = GetParam();
    const VImage picture = Gradient(96, 64);
    const TConvertInfo job = SeparateJob({SavePicture(picture, in(QStringLiteral("picture.png")))},
                                         out(), c.Format, c.Options);
    // On failure, prints every message the host was shown.
    ASSERT_EQ(engine.ConvertImages(job).Converted, 1)
        << host.messageTexts().join(QLatin1Char('\n')).toStdString();

    const TSourceProbe probe = ProbeSource(job.DesFiles[0], {});
    ASSERT_EQ(probe.Error, QString());
    TImageContext read;
    // Reads frame 0 with a cancel callback that never cancels.
    ASSERT_EQ(LoadFrame(
                  job.DesFiles[0], probe, 0, {}, [] { return false; }, read)
                  .error(),
              QString());
    ASSERT_EQ(QSize(read.Image.width(), read.Image.height()), QSize(96, 64));
    // The loader streams the file; the picture is read once, into memory.
    const VImage difference =
        (Comparable(read.Image.copy_memory()) - Comparable(Expected(picture, c.Colours))).abs();
    EXPECT_LE(difference.max(), c.Loss.Max);
    EXPECT_LE(difference.avg(), c.Loss.Mean);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Engine, RoundTrip, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });
} // namespace
