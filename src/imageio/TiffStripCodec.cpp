/*
 * Runs one of libtiff's encoders outside a real file. The samples are written as a single-strip
 * TIFF into a growable memory buffer through libtiff's client callbacks, and closing that TIFF
 * finishes it. The TIFF is then reopened for reading from the same buffer, and the strip's raw
 * compressed bytes are pulled back out. Both opens share one TMemoryFile, whose bytes must outlive
 * both handles.
 */
#include "imageio/TiffStripCodec.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace {
// A growable in-memory file for libtiff's client interface.
struct TMemoryFile {
    std::vector<char> Bytes;
    toff_t Position = 0;
};

// Copies at most what lies between the position and the end; a position past the end reads 0
// bytes.
tsize_t Read(thandle_t handle, tdata_t data, tsize_t size) {
    auto* file = static_cast<TMemoryFile*>(handle);
    const toff_t available =
        file->Position < file->Bytes.size() ? file->Bytes.size() - file->Position : 0;
    const tsize_t count = static_cast<tsize_t>(std::min<toff_t>(available, size));
    std::memcpy(data, file->Bytes.data() + file->Position, count);
    file->Position += count;
    return count;
}

// A write past the end grows the buffer, which zero-fills any gap left by an earlier seek.
tsize_t Write(thandle_t handle, tdata_t data, tsize_t size) {
    auto* file = static_cast<TMemoryFile*>(handle);
    if (file->Position + size > file->Bytes.size())
        file->Bytes.resize(file->Position + size);
    std::memcpy(file->Bytes.data() + file->Position, data, size);
    file->Position += size;
    return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<TMemoryFile*>(handle);
    if (whence == SEEK_CUR)
        offset += file->Position;
    else if (whence == SEEK_END)
        offset += file->Bytes.size();
    file->Position = offset;
    return offset;
}

int Close(thandle_t) {
    return 0;
}

toff_t Size(thandle_t handle) {
    return static_cast<TMemoryFile*>(handle)->Bytes.size();
}

// Returning 0 refuses memory mapping, so libtiff reads through Read instead.
int Map(thandle_t, tdata_t*, toff_t*) {
    return 0;
}

void Unmap(thandle_t, tdata_t, toff_t) {}

constexpr float FaxResolution = 200; // above 150 dpi Group 3 codes up to 4 lines in 2-D

// LZW takes 8-bit samples, stored as RGB for three or more samples and as grey otherwise; the fax
// codes take one bilevel sample with 0 as white, which matches packed rows where 1 is black.
void SetCodec(TIFF* tiff, TStripCodec codec, int samples) {
    if (codec == TStripCodec::Lzw) {
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
                     samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        return;
    }
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, FaxResolution);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, FaxResolution);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (codec == TStripCodec::FaxGroup4) {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    } else {
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
        TIFFSetField(tiff, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING);
    }
}
} // namespace

QByteArray EncodeTiffStrip(const std::vector<std::uint8_t>& data, int width, int height,
                           int samples, TStripCodec codec) {
    TMemoryFile file;
    TIFF* tiff = TIFFClientOpen("strip", "w", &file, Read, Write, Seek, Close, Size, Map, Unmap);
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    SetCodec(tiff, codec, samples);
    // With one strip holding every row, strip 0 is the whole image.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    // TIFFWriteEncodedStrip takes a non-const buffer, so the const input goes through a copy.
    std::vector<std::uint8_t> copy(data);
    const bool written =
        TIFFWriteEncodedStrip(tiff, 0, copy.data(), static_cast<tmsize_t>(copy.size())) >= 0;
    // Closing writes the directory; without it the reading open below would find none.
    TIFFClose(tiff);
    if (!written)
        return {};
    // Rewinds so the reading open starts at the header.
    file.Position = 0;
    tiff = TIFFClientOpen("strip", "r", &file, Read, Write, Seek, Close, Size, Map, Unmap);
    if (!tiff)
        return {};
    QByteArray strip;
    const tmsize_t size = TIFFRawStripSize(tiff, 0);
    // A zero-size strip or a short raw read leaves the result empty.
    if (size > 0) {
        strip.resize(static_cast<int>(size));
        if (TIFFReadRawStrip(tiff, 0, strip.data(), size) != size)
            strip.clear();
    }
    TIFFClose(tiff);
    return strip;
}
