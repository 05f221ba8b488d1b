#pragma once

#include <QByteArray>
#include <QString>

#include <vips/vips8>

// A page picture encoded for a PDF image stream.
struct TPdfImageStream {
    QByteArray Data;
    QString Filter;      // the stream's filter name, empty when uncompressed
    QString DecodeParms; // the filter's parameter dictionary, empty when none
    int Width = 0;
    int Height = 0;
    int Components = 3; // 3 DeviceRGB, 1 DeviceGray
    int Bits = 8;
};

// PDF compression codes of the option record.
enum TPdfCompression {
    pcNone = 0,
    pcRunLength = 1,
    pcFaxGroup4 = 2,
    pcFaxGroup3 = 3,
    pcJpeg = 4,
    pcLzw = 5
};
// Quality of JPEG-compressed pages; the PDF record has no quality of its own.
constexpr int PdfJpegQuality = 80;

// Encodes an 8-bit RGB or grey picture by the compression code. The fax codes only suit black
// and white pages; any other page is compressed as JPEG instead. Throws vips::VError.
TPdfImageStream EncodePdfImage(const vips::VImage& picture, int compression);
