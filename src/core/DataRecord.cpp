/*
 * Maps a format number to its file extension and caption through one table indexed in the order of
 * TImageFormat; numbers outside the table give empty strings.
 */
#include "core/DataRecord.h"

#include <array>

namespace {
struct FormatNames {
    const char* Ext;
    const char* Caption;
};
// Entries must stay in the enumeration's order, since the index is the format value; the last two
// have no caption.
constexpr std::array<FormatNames, 10> Formats{{{"jpg", "Jpeg"},
                                               {"bmp", "Bmp"},
                                               {"png", "Png"},
                                               {"pdf", "Pdf"},
                                               {"tga", "Tga"},
                                               {"tif", "Tiff"},
                                               {"gif", "Gif"},
                                               {"psd", "Psd"},
                                               {"pcx", ""},
                                               {"ico", ""}}};

// Checked before indexing: -1 and 10 both give false.
bool IsFormat(int format) {
    return format >= 0 && format < static_cast<int>(Formats.size());
}
} // namespace

QString GetFormatExt(int format) {
    return IsFormat(format) ? QString::fromLatin1(Formats[format].Ext) : QString();
}

QString GetFormatCaption(int format) {
    return IsFormat(format) ? QString::fromLatin1(Formats[format].Caption) : QString();
}
