#pragma once

#include <QByteArray>

#include <cstddef>

// EXIF, IPTC and XMP blocks as they travel with a picture. Exiv2 only ever sees bytes
// already in memory, and every failure of it leaves the block out instead of the picture.

// The TIFF-structured EXIF block of a vips "exif-data" field (with or without its "Exif"
// header); empty when it does not parse.
QByteArray ExifFromBlob(const void* data, std::size_t size);
// IPTC-IIM records from a vips "iptc-data" field: a Photoshop resource block (JPEG) or the
// records themselves (TIFF); empty when none.
QByteArray IptcFromBlob(const void* data, std::size_t size);
// The EXIF block of a camera RAW file held in memory, for TIFF-based RAW types only.
QByteArray ExifFromRawFile(const QByteArray& file);
// An XMP packet whose orientation, if any, reads upright.
QByteArray UprightXmp(const QByteArray& xmp);

// The EXIF block to write with an output picture of the given size: orientation upright,
// pixel dimensions and resolution of the output, no thumbnail but the resolution of the
// source's own. Empty when none is kept.
QByteArray ExifForOutput(const QByteArray& exif, int width, int height, double dpi);
// Whether an output block stands for a source that had a thumbnail: only then one is made.
bool HasThumbnail(const QByteArray& exif);

// A JPEG with the given EXIF (plus the thumbnail, where the block has its resolution) and
// IPTC blocks in place of whatever the encoder wrote. Returns the input unchanged when Exiv2 fails.
QByteArray EmbedJpegMetadata(const QByteArray& jpeg, const QByteArray& exif, const QByteArray& iptc,
                             const QByteArray& thumbnail);
