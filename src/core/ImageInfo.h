#pragma once

#include <QString>

// Facts read from a source file's header and metadata, as the wildcards and the
// size rules see them.
struct TImageInfo {
    int OriginalWidth = 0; // as stored in the file, after the upright turn of its orientation
    int OriginalHeight = 0;
    int BitsPerSample = 8;
    int SamplesPerPixel = 3;
    double DpiX = 0;
    double DpiY = 0;
    QString EXIF_Model;
    QString EXIF_Software;
    double EXIF_ExposureTime = -1; // -1 when the file has no such tag
    double EXIF_FNumber = -1;
    double EXIF_FocalLength = -1;
    QString EXIF_DateTimeOriginal; // "YYYY:MM:DD HH:MM:SS", empty when absent
};
