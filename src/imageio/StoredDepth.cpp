/*
 * Reads the bits per sample and samples per pixel that a PNG, BMP or classic TIFF header states,
 * without decoding pixels. ReadStoredDepth picks the format by its signature. Each reader checks
 * its offsets before reading and gives nothing for a header that is cut short or holds a value it
 * does not know.
 */
#include "imageio/StoredDepth.h"

#include <QtEndian>

namespace {
constexpr int PngBitDepthAt = 24;
constexpr int PngColourTypeAt = 25;
constexpr int TiffEntryBytes = 12;
constexpr quint16 TiffBitsPerSample = 258;
constexpr quint16 TiffSamplesPerPixel = 277;
constexpr quint16 TiffShort = 3;
constexpr quint16 TiffLong = 4;
constexpr int BmpCoreHeaderBytes = 12;

// Rejects negative offsets and lengths and any span past the end; a span ending exactly at the end
// fits.
bool Has(const QByteArray& bytes, qint64 at, qint64 length) {
    return at >= 0 && length >= 0 && at + length <= bytes.size();
}

std::optional<TStoredDepth> PngDepth(const QByteArray& bytes) {
    // The 8-byte signature and 4-byte chunk length put IHDR's type at 12; its bit depth and colour
    // type follow at 24 and 25.
    if (!Has(bytes, 0, PngColourTypeAt + 1) || bytes.mid(12, 4) != "IHDR")
        return std::nullopt;
    const int bits = static_cast<unsigned char>(bytes[PngBitDepthAt]);
    switch (bytes[PngColourTypeAt]) {
    case 0: // grey
    case 3: // palette
        return TStoredDepth{bits, 1};
    case 2:
        return TStoredDepth{bits, 3};
    case 4:
        return TStoredDepth{bits, 2};
    case 6:
        return TStoredDepth{bits, 4};
    default:
        return std::nullopt;
    }
}

// Integers of a classic TIFF in the file's byte order.
class TTiffReader {
public:
    // Holds a reference, so the reader must not outlive the bytes. u16 and u32 check no bounds, so
    // callers make sure the span fits first.
    explicit TTiffReader(const QByteArray& bytes)
        : FBytes(bytes), FLittle(bytes.startsWith(QByteArray("II*\0", 4))) {}

    bool has(qint64 at, qint64 length) const { return Has(FBytes, at, length); }
    quint16 u16(qint64 at) const {
        const auto* p = FBytes.constData() + at;
        return FLittle ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    }
    quint32 u32(qint64 at) const {
        const auto* p = FBytes.constData() + at;
        return FLittle ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    }
    // The first value of a SHORT or LONG entry, inline or where its offset points.
    std::optional<quint32> first(qint64 entry) const {
        const quint16 type = u16(entry + 2);
        const quint32 count = u32(entry + 4);
        const qint64 size = type == TiffShort ? 2 : 4;
        if ((type != TiffShort && type != TiffLong) || count == 0)
            return std::nullopt;
        // Four bytes or fewer sit in the entry itself. A BitsPerSample of three SHORTs needs 6
        // bytes, so the offset is read and the first value is taken from there.
        const qint64 at = size * count <= 4 ? entry + 8 : u32(entry + 8);
        if (!has(at, size))
            return std::nullopt;
        return type == TiffShort ? u16(at) : u32(at);
    }

private:
    const QByteArray& FBytes;
    bool FLittle;
};

// The first directory's tags; absent tags take the format's defaults (1 bit, 1 sample).
std::optional<TStoredDepth> TiffDepth(const QByteArray& bytes) {
    if (!bytes.startsWith(QByteArray("II*\0", 4)) && !bytes.startsWith(QByteArray("MM\0*", 4)))
        return std::nullopt;
    const TTiffReader tiff(bytes);
    if (!tiff.has(4, 4))
        return std::nullopt;
    const qint64 directory = tiff.u32(4);
    if (!tiff.has(directory, 2))
        return std::nullopt;
    const int entries = tiff.u16(directory);
    // The whole entry table must fit, which keeps every read in the loop and in first within the
    // bytes.
    if (!tiff.has(directory + 2, qint64(entries) * TiffEntryBytes))
        return std::nullopt;
    TStoredDepth depth{1, 1};
    for (int i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + qint64(i) * TiffEntryBytes;
        const quint16 tag = tiff.u16(entry);
        if (tag != TiffBitsPerSample && tag != TiffSamplesPerPixel)
            continue;
        const std::optional<quint32> value = tiff.first(entry);
        // A later duplicate of a tag overwrites the earlier one; only the first value of a
        // per-sample list counts.
        if (!value || *value == 0 || *value > 64)
            return std::nullopt;
        (tag == TiffBitsPerSample ? depth.BitsPerSample : depth.SamplesPerPixel) =
            static_cast<int>(*value);
    }
    return depth;
}

// Up to 8 bits a pixel is one palette index; above, 8 bits for each of its samples.
std::optional<TStoredDepth> BmpDepth(const QByteArray& bytes) {
    if (!bytes.startsWith("BM") || !Has(bytes, 14, 4))
        return std::nullopt;
    const quint32 header = qFromLittleEndian<quint32>(bytes.constData() + 14);
    // After the 14-byte file header, the 12-byte core header stores width and height in 2 bytes
    // each, which puts the bit count at 24. Larger headers use 4 bytes each, which puts it at 28.
    const qint64 at = header == BmpCoreHeaderBytes ? 24 : 28;
    if (!Has(bytes, at, 2))
        return std::nullopt;
    const int bits = qFromLittleEndian<quint16>(bytes.constData() + at);
    switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
        return TStoredDepth{bits, 1};
    case 24:
        return TStoredDepth{8, 3};
    case 32:
        return TStoredDepth{8, 4};
    default:
        return std::nullopt;
    }
}
} // namespace

std::optional<TStoredDepth> ReadStoredDepth(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PngDepth(bytes);
    if (bytes.startsWith("BM"))
        return BmpDepth(bytes);
    // Anything else goes to TiffDepth, which gives nothing unless a TIFF byte-order mark opens the
    // bytes.
    return TiffDepth(bytes);
}
