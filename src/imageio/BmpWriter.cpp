/*
 * Encodes a palette picture as a BMP: the palette size picks the depth, the rows are packed or
 * run-length coded, and a 14-byte file header, a 40-byte info header and a colour table of 2^bits
 * entries go before them. Rows are stored bottom-up, as BMP reads them for a positive height. The
 * whole file is built in memory and returned as one byte array.
 */
#include "imageio/BmpWriter.h"

#include "imageio/OutputResolution.h"
#include "imageio/VipsBlob.h"

#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;
// A run's or literal's count is one byte, so 255 is its most.
constexpr int MaxRun = 255;
constexpr int MinLiteralRun = 3; // shorter literal stretches go as runs of one
constexpr double MetresPerInch = 0.0254;

enum TBmpCompression : quint32 { bcNone = 0, bcRle8 = 1, bcRle4 = 2 };

using TRow = const std::uint8_t*;

void Put16(QByteArray& out, quint16 value) {
    const quint16 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void Put32(QByteArray& out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// For example 3 to 16 colours take 4 bits, 17 or more take 8.
int BitsFor(size_t colours) {
    if (colours <= 2)
        return 1;
    return colours <= 16 ? 4 : 8;
}

// Rows bottom-up, indexes packed most significant bits first, each row padded to 4 bytes.
QByteArray PackedRows(const std::vector<std::uint8_t>& indexes, int width, int height, int bits) {
    // Row bytes rounded up to a multiple of 4: 10 pixels at 4 bits are 40 bits, (40 + 31) / 32 * 4
    // = 8 bytes.
    const int stride = ((width * bits + 31) / 32) * 4;
    QByteArray out(static_cast<qsizetype>(stride) * height, '\0');
    for (int y = 0; y < height; ++y) {
        TRow row = indexes.data() + static_cast<size_t>(height - 1 - y) * width;
        auto* packed =
            reinterpret_cast<std::uint8_t*>(out.data()) + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            // The shift places pixel x from the top of its byte: at 4 bits pixel 0 shifts by 4
            // into the high nibble and pixel 1 by 0; at 1 bit pixel 0 shifts by 7.
            packed[bit / 8] |= static_cast<std::uint8_t>(row[x] << (8 - bits - bit % 8));
        }
    }
    return out;
}

int RunAt(TRow row, int at, int width) {
    int run = 1;
    while (at + run < width && run < MaxRun && row[at + run] == row[at])
        ++run;
    return run;
}

// `count` indexes in absolute mode, one a byte (8 bits) or two (4 bits), padded to 16 bits.
void PutLiteral(QByteArray& out, TRow indexes, int count, int bits) {
    out.append('\0');
    out.append(static_cast<char>(count));
    const qsizetype start = out.size();
    // At 4 bits two indexes share a byte, the first in the high nibble; an odd count leaves the
    // last low nibble zero.
    for (int i = 0; i < count; i += bits == 8 ? 1 : 2) {
        const int high = indexes[i];
        const int low = bits == 8 || i + 1 >= count ? 0 : indexes[i + 1];
        out.append(static_cast<char>(bits == 8 ? high : (high << 4) | low));
    }
    // Absolute data must end on a 16-bit boundary: 5 indexes take 5 bytes plus one pad at 8 bits,
    // and 3 bytes plus one at 4 bits.
    if ((out.size() - start) % 2 != 0)
        out.append('\0');
}

void PutRun(QByteArray& out, int count, std::uint8_t index, int bits) {
    out.append(static_cast<char>(count));
    // At 4 bits the index fills both nibbles, so every pixel of the run gets it.
    out.append(static_cast<char>(bits == 8 ? index : (index << 4) | index));
}

// One row in run-length codes: repeated indexes as runs, stretches of differing ones as
// literals.
void EncodeRow(QByteArray& out, TRow row, int width, int bits) {
    int x = 0;
    while (x < width) {
        const int run = RunAt(row, x, width);
        if (run >= 2) {
            PutRun(out, run, row[x], bits);
            x += run;
            continue;
        }
        // A literal grows while no run of 3 or more starts at its end, so runs of two are
        // absorbed: 1,2,3,7,7 after a run of three 5s becomes one literal of five.
        int end = x;
        while (end < width && end - x < MaxRun && RunAt(row, end, width) < MinLiteralRun)
            ++end;
        if (end - x >= MinLiteralRun) {
            PutLiteral(out, row + x, end - x, bits);
        } else {
            for (int i = x; i < end; ++i)
                PutRun(out, 1, row[i], bits);
        }
        x = end;
    }
}

// Rows bottom-up, each ended by its end-of-line code, the last by the end-of-bitmap code.
QByteArray RunLengthRows(const std::vector<std::uint8_t>& indexes, int width, int height,
                         int bits) {
    QByteArray out;
    for (int y = height - 1; y >= 0; --y) {
        EncodeRow(out, indexes.data() + static_cast<size_t>(y) * width, width, bits);
        // 0,0 ends a line; 0,1 after the top row, which is written last, ends the bitmap.
        out.append('\0');
        out.append(y > 0 ? '\0' : '\1');
    }
    return out;
}
} // namespace

QByteArray EncodePaletteBmp(const TImageContext& image, const TBmpFormatInfo& info) {
    const int width = image.Image.width();
    const int height = image.Image.height();
    const int bits = BitsFor(image.Palette.size());
    // Only Compression 1 selects run-length coding, and only at 4 or 8 bits.
    const quint32 compression =
        info.Compression == 1 && bits > 1 ? (bits == 8 ? bcRle8 : bcRle4) : bcNone;
    const std::vector<std::uint8_t> indexes = PixelSamples(image.Image);
    const QByteArray pixels = compression == bcNone ? PackedRows(indexes, width, height, bits)
                                                    : RunLengthRows(indexes, width, height, bits);
    const quint32 colours = 1u << bits;
    // Pixel data starts after both headers and the colour table: at 8 bits 14 + 40 + 256 * 4 =
    // 1078.
    const quint32 offset = FileHeaderBytes + InfoHeaderBytes + colours * 4;
    // Resolution in pixels per metre: 300 dpi / 0.0254 rounds to 11811.
    const auto perMetre = static_cast<quint32>(std::lround(OutputDpi(image.Dpi) / MetresPerInch));

    QByteArray out("BM");
    // File size, then both reserved 16-bit fields as one zero word, then the pixel offset.
    Put32(out, offset + static_cast<quint32>(pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, InfoHeaderBytes);
    Put32(out, static_cast<quint32>(width));
    Put32(out, static_cast<quint32>(height));
    Put16(out, 1);
    Put16(out, static_cast<quint16>(bits));
    Put32(out, compression);
    Put32(out, static_cast<quint32>(pixels.size()));
    Put32(out, perMetre);
    Put32(out, perMetre);
    // Colours used, then 0 important colours, which BMP reads as all of them.
    Put32(out, colours);
    Put32(out, 0);
    for (quint32 i = 0; i < colours; ++i) {
        // Entries past the palette take a default colour so the table holds exactly 2^bits
        // entries; each is written in reverse channel order plus a zero byte, BMP's blue, green,
        // red, reserved layout.
        const TPaletteColor colour = i < image.Palette.size() ? image.Palette[i] : TPaletteColor{};
        out.append(static_cast<char>(colour[2]));
        out.append(static_cast<char>(colour[1]));
        out.append(static_cast<char>(colour[0]));
        out.append('\0');
    }
    return out + pixels;
}
