/*
 * Checks that each encoder option shows in the written file. Each TOptionCase sets an option of
 * one format's record and converts a 96 x 64 gradient to that format. An outside tool (identify,
 * exiftool, tiffinfo, pngcheck, gifsicle, pdfinfo or pdfimages) then runs on the output, and a
 * fragment of its text must appear. Cases() builds the table, With and BmpDepth fill the records,
 * and INSTANTIATE_TEST_SUITE_P turns each row into a test named after its case.
 */
#include "engine/ImageManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace {
// One option of one format, and how an independent tool shows it in the written file.
struct TOptionCase {
    // Also the test's name, so every case needs its own, made of letters and digits only.
    const char* Name;
    TImageFormat Format;
    TFormatInfo Options;
    QString Program;
    QStringList Arguments; // the output file is appended
    QString Expected;      // text the tool prints
};

// R must be given at the call, because a lambda cannot deduce std::function<void(R&)>. The record
// starts default-constructed, so a case changes only what its lambda sets.
template <class R> TFormatInfo With(std::function<void(R&)> set) {
    R record;
    set(record);
    return record;
}

const QString Identify = QStringLiteral("identify");
const QString ExifTool = QStringLiteral("exiftool");
const QString TiffInfo = QStringLiteral("tiffinfo");
const QString PngCheck = QStringLiteral("pngcheck");
const QString Gifsicle = QStringLiteral("gifsicle");
const QString PdfInfo = QStringLiteral("pdfinfo");
const QString PdfImages = QStringLiteral("pdfimages");

// Sets the depth code and compression directly. Per the cases below, codes 0 to 3 come out as 24,
// 8, 4 and 1 bits, and compression 1 asks for run-length coding, which the 1-bit and 24-bit files
// still report as None.
TFormatInfo BmpDepth(int code, int compression) {
    TBmpFormatInfo record;
    record.ColorDepth = code;
    record.Compression = static_cast<std::uint8_t>(compression);
    return record;
}

std::vector<TOptionCase> Cases() {
    // identify's %Q prints the quality estimated from a JPEG's tables, so 37 must come back as 37.
    const QStringList format{QStringLiteral("-format"), QStringLiteral("%Q")};
    // Three -s options make exiftool print bare values, one per line, so the expected text is the
    // bit depth, a newline, then the compression.
    const QStringList bmpFacts{"-s", "-s", "-s", "-BitDepth", "-Compression"};
    // Codes here are the engine's own. PNG ColorDepth 0, 1 and 2 give RGB with alpha, 24-bit RGB
    // and an 8-bit palette, and PNG Filter 1 and 2 show as row filters 1 (sub) and 4 (paeth). TIFF
    // Compression 5, 7 and 9 give LZW, JPEG and AdobeDeflate, and TIFF ColorDepth 0 to 3 give 8
    // bits, a palette, 4 bits and 1 bit. GIF DelayTime 25 appears as 0.25 s.
    return {
        {"JpegQuality", ifJpg, With<TJpgFormatInfo>([](auto& r) { r.Quality = 37; }), Identify,
         format, "37"},
        {"JpegProgressive",
         ifJpg,
         With<TJpgFormatInfo>([](auto& r) { r.Progressive = true; }),
         ExifTool,
         {"-EncodingProcess"},
         "Progressive DCT"},
        {"JpegBaseline", ifJpg, TJpgFormatInfo{}, ExifTool, {"-EncodingProcess"}, "Baseline DCT"},
        {"Bmp24",
         ifBmp,
         With<TBmpFormatInfo>([](auto& r) { r.ColorDepth = 0; }),
         ExifTool,
         {"-BitDepth"},
         ": 24"},
        // The depth and the compression both hold; BMP has no run-length codes for 1 bit.
        {"Bmp256", ifBmp, BmpDepth(1, 0), ExifTool, bmpFacts, "8\nNone"},
        {"Bmp256Rle", ifBmp, BmpDepth(1, 1), ExifTool, bmpFacts, "8\n8-Bit RLE"},
        {"Bmp16", ifBmp, BmpDepth(2, 0), ExifTool, bmpFacts, "4\nNone"},
        {"Bmp16Rle", ifBmp, BmpDepth(2, 1), ExifTool, bmpFacts, "4\n4-Bit RLE"},
        {"Bmp2", ifBmp, BmpDepth(3, 0), ExifTool, bmpFacts, "1\nNone"},
        {"Bmp2Rle", ifBmp, BmpDepth(3, 1), ExifTool, bmpFacts, "1\nNone"},
        {"Bmp24Rle", ifBmp, BmpDepth(0, 1), ExifTool, bmpFacts, "24\nNone"},
        {"Png32",
         ifPng,
         With<TPngFormatInfo>([](auto& r) { r.ColorDepth = 0; }),
         PngCheck,
         {},
         "RGB+alpha"},
        {"Png24",
         ifPng,
         With<TPngFormatInfo>([](auto& r) { r.ColorDepth = 1; }),
         PngCheck,
         {},
         "24-bit RGB,"},
        {"Png256",
         ifPng,
         With<TPngFormatInfo>([](auto& r) { r.ColorDepth = 2; }),
         PngCheck,
         {},
         "8-bit palette"},
        {"PngInterlaced",
         ifPng,
         With<TPngFormatInfo>([](auto& r) { r.Interlaced = true; }),
         PngCheck,
         {},
         "interlaced"},
        {"PngStored",
         ifPng,
         With<TPngFormatInfo>([](auto& r) { r.Compression = 0; }),
         PngCheck,
         {"-v"},
         "superfast compression"},
        {"PngSubFilter",
         ifPng,
         With<TPngFormatInfo>([](auto& r) { r.Filter = 1; }),
         PngCheck,
         {"-vv"},
         "row filters (0 none, 1 sub, 2 up, 3 avg, 4 paeth):\n      1 1 1"},
        {"PngPaethFilter",
         ifPng,
         With<TPngFormatInfo>([](auto& r) { r.Filter = 2; }),
         PngCheck,
         {"-vv"},
         "row filters (0 none, 1 sub, 2 up, 3 avg, 4 paeth):\n      4 4 4"},
        {"PdfPageSize",
         ifPdf,
         With<TPdfFormatInfo>([](auto& r) {
             // Width and height in points; pdfinfo must report the page as 612 x 1008 pts.
             r.PageW = 612;
             r.pageH = 1008;
         }),
         PdfInfo,
         {},
         "612 x 1008 pts"},
        {"PdfTitle",
         ifPdf,
         With<TPdfFormatInfo>([](auto& r) { r.Title = QStringLiteral("Summer \u00e9t\u00e9"); }),
         PdfInfo,
         {},
         "Title:           Summer \u00e9t\u00e9"},
        {"PdfAuthor",
         ifPdf,
         With<TPdfFormatInfo>([](auto& r) {
             // Keywords are set beside the author, and the author line must still read as given.
             r.Author = QStringLiteral("Ann");
             r.KeyWords = QStringLiteral("sea");
         }),
         PdfInfo,
         {},
         "Author:          Ann"},
        {"PdfJpeg",
         ifPdf,
         With<TPdfFormatInfo>([](auto& r) { r.Compression = 4; }),
         PdfImages,
         {"-list"},
         "jpeg"},
        {"PdfFaxOnColourFallsBack", ifPdf, TPdfFormatInfo{}, PdfImages, {"-list"}, "jpeg"},
        {"TgaRle",
         ifTga,
         With<TTgaFormatInfo>([](auto& r) { r.Compression = 1; }),
         Identify,
         {"-format", "%C"},
         "RLE"},
        {"TgaPlain", ifTga, TTgaFormatInfo{}, Identify, {"-format", "%C"}, "None"},
        {"Tga32",
         ifTga,
         With<TTgaFormatInfo>([](auto& r) { r.ColorDepth = 0; }),
         Identify,
         {"-format", "%[channels]"},
         "srgba"},
        {"Tga256",
         ifTga,
         With<TTgaFormatInfo>([](auto& r) { r.ColorDepth = 2; }),
         Identify,
         {"-format", "%r"},
         "PseudoClass"},
        {"TiffNone", ifTiff, TTiffFormatInfo{}, TiffInfo, {}, "Compression Scheme: None"},
        {"TiffLzw",
         ifTiff,
         With<TTiffFormatInfo>([](auto& r) { r.Compression = 5; }),
         TiffInfo,
         {},
         "Compression Scheme: LZW"},
        {"TiffJpeg",
         ifTiff,
         With<TTiffFormatInfo>([](auto& r) { r.Compression = 7; }),
         TiffInfo,
         {},
         "Compression Scheme: JPEG"},
        {"TiffZip",
         ifTiff,
         With<TTiffFormatInfo>([](auto& r) { r.Compression = 9; }),
         TiffInfo,
         {},
         "Compression Scheme: AdobeDeflate"},
        {"Tiff24",
         ifTiff,
         With<TTiffFormatInfo>([](auto& r) { r.ColorDepth = 0; }),
         TiffInfo,
         {},
         "Bits/Sample: 8"},
        {"Tiff256",
         ifTiff,
         With<TTiffFormatInfo>([](auto& r) { r.ColorDepth = 1; }),
         TiffInfo,
         {},
         "palette color"},
        {"Tiff16",
         ifTiff,
         With<TTiffFormatInfo>([](auto& r) { r.ColorDepth = 2; }),
         TiffInfo,
         {},
         "Bits/Sample: 4"},
        {"Tiff2",
         ifTiff,
         With<TTiffFormatInfo>([](auto& r) { r.ColorDepth = 3; }),
         TiffInfo,
         {},
         "Bits/Sample: 1"},
        {"GifDelay",
         ifGif,
         With<TGifFormatInfo>([](auto& r) { r.DelayTime = 25; }),
         Gifsicle,
         {"--info"},
         "delay 0.25s"},
        {"GifDisposal", ifGif, TGifFormatInfo{}, Gifsicle, {"--info"}, "disposal previous"},
        {"GifInterlaced",
         ifGif,
         With<TGifFormatInfo>([](auto& r) { r.Interlaced = true; }),
         Gifsicle,
         {"--info"},
         "interlaced"},
        {"GifWhiteBackground",
         ifGif,
         TGifFormatInfo{},
         Gifsicle,
         {"--info", "--color-info"},
         "background 255"},
        {"Psd", ifPsd, TPsdFormatInfo{}, Identify, {"-format", "%m "}, "PSD"},
    };
}

// Lets gtest print a failing case by its name instead of dumping the record's bytes.
void PrintTo(const TOptionCase& c, std::ostream* os) {
    *os << c.Name;
}

// Each test gets its own temporary home and host, so outputs and messages do not carry over
// between cases.
class FormatOption : public testing::TestWithParam<TOptionCase> {
protected:
    TTempHome home;
    TScriptedHost host;
};

TEST_P(FormatOption, IsVisibleInTheWrittenFile) {
    const TOptionCase& c = GetParam();
    // The source is a PNG in the temporary home, converted to the case's format with the case's
    // options.
    const QString source =
        SavePicture(Gradient(96, 64), home.path() + QStringLiteral("/picture.png"));
    TKoImageManager engine(host);
    const TConvertInfo job =
        SeparateJob({source}, home.path() + QStringLiteral("/out"), c.Format, c.Options);
    // SeparateJob names the output in DesFiles; the folder is created here, and the first entry is
    // the file the tool inspects.
    QDir().mkpath(job.DesFolder);
    // On failure the host's messages are printed, showing why the engine refused.
    ASSERT_EQ(engine.ConvertImages(job).Converted, 1)
        << host.messageTexts().join(QLatin1Char('\n')).toStdString();
    // A copy of Arguments gets the output path, leaving the case untouched. contains then accepts
    // the expected text anywhere in the output, so "interlaced" or "jpeg" need not fill a whole
    // line.
    const QString output = Tool(c.Program, QStringList(c.Arguments) << job.DesFiles[0]);
    EXPECT_TRUE(output.contains(c.Expected)) << output.toStdString();
}

// The name generator makes each test's name the case's Name.
INSTANTIATE_TEST_SUITE_P(Engine, FormatOption, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });
} // namespace
