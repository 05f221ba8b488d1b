#pragma once

#include <QByteArray>

#include <tiffio.h>

#include <cstdint>

struct TTiffExifDirectories {
    uint64_t Exif = 0; // offsets of the written directories, 0 when none
    uint64_t Gps = 0;
};

// Writes the EXIF and GPS directories of a TIFF-structured EXIF block into the TIFF ahead of
// its next page, then starts that page's directory with the block's descriptive tags
// (maker, model, date, artist, ...). Tags libtiff does not know, the maker note and the
// thumbnail are left out.
TTiffExifDirectories WriteTiffExif(TIFF* tiff, const QByteArray& exif);
