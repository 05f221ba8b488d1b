#pragma once

#include <QByteArray>

#include <tiffio.h>

#include <cstdint>

struct TTiffExifDirectories {
    uint64_t Exif = 0; // offsets of the written directories, 0 when none
    uint64_t Gps = 0;
};

// Writes the EXIF and GPS directories of a TIFF-structured EXIF block into the TIFF ahead of
// its next page through libtiff, then starts that page's directory with the block's
// descriptive tags (maker, model, date, artist, ...). Rationals pass through floating point;
// tags libtiff does not know, the maker note and the thumbnail are left out. The fallback of
// the two exact writers below.
TTiffExifDirectories WriteTiffExif(TIFF* tiff, const QByteArray& exif);

// The same for a later page, exactly: the EXIF, GPS and interoperability directories are
// appended to the file as the block holds them, their offsets moved to where they land. The
// maker note is left out, since its offsets may count from the source file's start.
TTiffExifDirectories WriteAppendedTiffExif(TIFF* tiff, const QByteArray& exif);

// The same for the first page of a file that holds nothing but its header yet, exactly: the
// block is written as it stands over the start of the file, so rational values, types, the
// interoperability directory and the maker note come out as they are in the source. The
// descriptive tags are set as above. Falls back to WriteTiffExif where the file's byte order
// differs or the write fails.
TTiffExifDirectories WriteLeadingTiffExif(TIFF* tiff, const QByteArray& exif);
