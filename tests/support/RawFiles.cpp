/*
 * Writes a small DNG camera file with libtiff for the RAW readers. With a preview, the first
 * directory is a 40 x 30 RGB reduced image carrying the camera tags. It points through a
 * sub-directory entry to the sensor data. Without one, the camera tags go on the sensor directory
 * itself. The sensor is 64 x 48 16-bit colour-filter samples, all at 20000. The path is returned
 * even when the file can't be opened.
 */
#include "support/RawFiles.h"

#include <QFile>

#include <tiffio.h>

#include <cstdint>
#include <vector>

QString WriteDng(const QString& path, bool withPreview, int orientation) {
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return path;
    // Tags are set on whichever directory is being written, so this must run before that directory
    // is written.
    const auto camera = [&] {
        const uint8_t version[4] = {1, 4, 0, 0};
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        TIFFSetField(tif, TIFFTAG_MAKE, "Orvelle");
        TIFFSetField(tif, TIFFTAG_MODEL, "Test Camera");
        TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
        TIFFSetField(tif, TIFFTAG_DNGVERSION, version);
        TIFFSetField(tif, TIFFTAG_UNIQUECAMERAMODEL, "Orvelle Test Camera");
        TIFFSetField(tif, TIFFTAG_COLORMATRIX1, 9, identity);
    };
    const auto picture = [&](int width, int height, int bits, int samples, int photometric) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // One strip holds the whole picture, so scanlines can be written in order without more
        // layout.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    };
    if (withPreview) {
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
        picture(40, 30, 8, 3, PHOTOMETRIC_RGB);
        camera();
        uint64_t sensor[1] = {0};
        // The offset of 0 is filled in by libtiff, which writes the next directory as this
        // sub-directory.
        TIFFSetField(tif, TIFFTAG_SUBIFD, 1, sensor);
        std::vector<uint8_t> row;
        for (int x = 0; x < 40; ++x)
            row.insert(row.end(), {220, 30, 30});
        for (int y = 0; y < 30; ++y)
            TIFFWriteScanline(tif, row.data(), y, 0);
        TIFFWriteDirectory(tif);
    } else {
        camera();
    }
    constexpr int CfaPhotometric = 32803;
    picture(64, 48, 16, 1, CfaPhotometric);
    const uint16_t repeat[2] = {2, 2};
    // A 2 x 2 repeat of four colour indices, one per sample position.
    const uint8_t bayer[4] = {0, 1, 1, 2};
    TIFFSetField(tif, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    TIFFSetField(tif, TIFFTAG_CFAPATTERN, 4, bayer);
    // 64 samples of 16 bits make one sensor row, written 48 times.
    std::vector<uint16_t> samples(64, 20000);
    for (int y = 0; y < 48; ++y)
        TIFFWriteScanline(tif, samples.data(), y, 0);
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
    return path;
}
