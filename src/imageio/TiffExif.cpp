#include "imageio/TiffExif.h"

#include <exiv2/exiv2.hpp>

#include <set>
#include <string>
#include <vector>

namespace {
// Tags of the first directory that describe the picture rather than its layout.
constexpr uint16_t ImageTags[] = {TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE,     TIFFTAG_MODEL,
                                  TIFFTAG_SOFTWARE,         TIFFTAG_DATETIME, TIFFTAG_ARTIST,
                                  TIFFTAG_COPYRIGHT};
constexpr uint16_t MakerNoteTag = 0x927c;

template <class T> std::vector<T> Numbers(const Exiv2::Value& value) {
    std::vector<T> numbers;
    for (long i = 0; i < value.count(); ++i) {
        if constexpr (std::is_floating_point_v<T>)
            numbers.push_back(static_cast<T>(value.toFloat(i)));
        else
            numbers.push_back(static_cast<T>(value.toLong(i)));
    }
    return numbers;
}

std::vector<uint8_t> RawBytes(const Exiv2::Value& value) {
    std::vector<uint8_t> bytes(value.size());
    value.copy(bytes.data(), Exiv2::littleEndian);
    return bytes;
}

template <class T>
bool SetNumbers(TIFF* tiff, const TIFFField* field, uint32_t tag, const std::vector<T>& values) {
    if (values.empty())
        return false;
    if (TIFFFieldPassCount(field)) {
        if (TIFFFieldSetGetCountSize(field) == 4)
            return TIFFSetField(tiff, tag, static_cast<uint32_t>(values.size()), values.data());
        return TIFFSetField(tiff, tag, static_cast<uint16_t>(values.size()), values.data());
    }
    const int count = TIFFFieldReadCount(field);
    if (count == 1) {
        if constexpr (std::is_floating_point_v<T>)
            return TIFFSetField(tiff, tag, static_cast<double>(values[0]));
        else
            return TIFFSetField(tiff, tag, static_cast<uint32_t>(values[0]));
    }
    if (count != static_cast<int>(values.size()))
        return false;
    return TIFFSetField(tiff, tag, values.data());
}

bool SetFloats(TIFF* tiff, const TIFFField* field, uint32_t tag, const Exiv2::Value& value) {
    if (TIFFFieldSetGetSize(field) == 8)
        return SetNumbers(tiff, field, tag, Numbers<double>(value));
    return SetNumbers(tiff, field, tag, Numbers<float>(value));
}

bool SetIntegers(TIFF* tiff, const TIFFField* field, uint32_t tag, const Exiv2::Value& value) {
    switch (TIFFFieldSetGetSize(field)) {
    case 1:
        return SetNumbers(tiff, field, tag, Numbers<uint8_t>(value));
    case 2:
        return SetNumbers(tiff, field, tag, Numbers<uint16_t>(value));
    default:
        return SetNumbers(tiff, field, tag, Numbers<uint32_t>(value));
    }
}

// One EXIF value as libtiff wants it for the field's declared type.
void SetField(TIFF* tiff, const Exiv2::Exifdatum& datum) {
    const uint32_t tag = datum.tag();
    const TIFFField* field = TIFFFindField(tiff, tag, TIFF_ANY);
    if (!field || tag == MakerNoteTag || datum.count() == 0)
        return;
    const Exiv2::Value& value = datum.value();
    switch (TIFFFieldDataType(field)) {
    case TIFF_ASCII:
        TIFFSetField(tiff, tag, datum.toString().c_str());
        break;
    case TIFF_UNDEFINED:
    case TIFF_BYTE:
    case TIFF_SBYTE:
        if (datum.typeId() == Exiv2::undefined || datum.typeId() == Exiv2::unsignedByte ||
            datum.typeId() == Exiv2::signedByte || datum.typeId() == Exiv2::comment)
            SetNumbers(tiff, field, tag, RawBytes(value));
        else
            SetIntegers(tiff, field, tag, value);
        break;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_FLOAT:
    case TIFF_DOUBLE:
        SetFloats(tiff, field, tag, value);
        break;
    default:
        SetIntegers(tiff, field, tag, value);
        break;
    }
}

uint64_t WriteDirectory(TIFF* tiff, const Exiv2::ExifData& exif, const char* group,
                        int (*create)(TIFF*)) {
    bool any = false;
    for (const Exiv2::Exifdatum& datum : exif)
        any = any || datum.groupName() == group;
    if (!any || create(tiff) != 0)
        return 0;
    for (const Exiv2::Exifdatum& datum : exif)
        if (datum.groupName() == group)
            SetField(tiff, datum);
    uint64_t offset = 0;
    return TIFFWriteCustomDirectory(tiff, &offset) ? offset : 0;
}

Exiv2::ExifData Decode(const QByteArray& blob) {
    Exiv2::ExifData exif;
    try {
        if (!blob.isEmpty())
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(blob.constData()),
                                      blob.size());
    } catch (const std::exception&) {
        exif.clear();
    }
    return exif;
}

void SetImageTags(TIFF* tiff, const Exiv2::ExifData& exif) {
    for (const uint16_t tag : ImageTags) {
        const auto it = exif.findKey(Exiv2::ExifKey(tag, "Image"));
        if (it != exif.end() && it->typeId() == Exiv2::asciiString)
            TIFFSetField(tiff, tag, it->toString().c_str());
    }
}

// Whether the page's own layout sets the tag, or it points to data laid out elsewhere.
bool IsLayoutTag(uint16_t tag) {
    static const std::set<uint16_t> layout{
        TIFFTAG_SUBFILETYPE,      TIFFTAG_IMAGEWIDTH,       TIFFTAG_IMAGELENGTH,
        TIFFTAG_BITSPERSAMPLE,    TIFFTAG_COMPRESSION,      TIFFTAG_PHOTOMETRIC,
        TIFFTAG_STRIPOFFSETS,     TIFFTAG_ORIENTATION,      TIFFTAG_SAMPLESPERPIXEL,
        TIFFTAG_ROWSPERSTRIP,     TIFFTAG_STRIPBYTECOUNTS,  TIFFTAG_XRESOLUTION,
        TIFFTAG_YRESOLUTION,      TIFFTAG_PLANARCONFIG,     TIFFTAG_RESOLUTIONUNIT,
        TIFFTAG_PREDICTOR,        TIFFTAG_COLORMAP,         TIFFTAG_TILEWIDTH,
        TIFFTAG_TILELENGTH,       TIFFTAG_TILEOFFSETS,      TIFFTAG_TILEBYTECOUNTS,
        TIFFTAG_SUBIFD,           TIFFTAG_EXTRASAMPLES,     TIFFTAG_SAMPLEFORMAT,
        TIFFTAG_JPEGIFOFFSET,     TIFFTAG_JPEGIFBYTECOUNT,  TIFFTAG_YCBCRCOEFFICIENTS,
        TIFFTAG_YCBCRSUBSAMPLING, TIFFTAG_YCBCRPOSITIONING, TIFFTAG_REFERENCEBLACKWHITE,
        TIFFTAG_XMLPACKET,        TIFFTAG_RICHTIFFIPTC,     TIFFTAG_PHOTOSHOP,
        TIFFTAG_ICCPROFILE,       TIFFTAG_EXIFIFD,          TIFFTAG_GPSIFD};
    return layout.count(tag) != 0;
}

// One whole-number or byte tag of the first directory as the source holds it; libtiff learns
// the tags it does not know under the source's type.
void SetKeptTag(TIFF* tiff, const Exiv2::Exifdatum& datum) {
    const auto tag = static_cast<uint32_t>(datum.tag());
    const auto type = static_cast<TIFFDataType>(datum.typeId());
    const auto count = static_cast<uint32_t>(datum.count());
    const Exiv2::Value& value = datum.value();
    if (TIFFFindField(tiff, tag, TIFF_ANY))
        return;
    static char name[] = "KeptExifTag";
    const TIFFFieldInfo info{tag, TIFF_VARIABLE2, TIFF_VARIABLE2, type, FIELD_CUSTOM, 1, 1, name};
    if (TIFFMergeFieldInfo(tiff, &info, 1) != 0)
        return;
    switch (type) {
    case TIFF_BYTE:
    case TIFF_SBYTE:
    case TIFF_UNDEFINED:
        TIFFSetField(tiff, tag, count, RawBytes(value).data());
        break;
    case TIFF_SHORT:
    case TIFF_SSHORT:
        TIFFSetField(tiff, tag, count, Numbers<uint16_t>(value).data());
        break;
    case TIFF_LONG:
    case TIFF_SLONG:
        TIFFSetField(tiff, tag, count, Numbers<uint32_t>(value).data());
        break;
    default:
        break;
    }
}

// The first directory's tags beyond the descriptive texts: camera settings some makers put
// there, print settings and the like.
void SetOtherImageTags(TIFF* tiff, const Exiv2::ExifData& exif) {
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.groupName() == "Image" && datum.count() > 0 && !IsLayoutTag(datum.tag()))
            SetKeptTag(tiff, datum);
    }
}

uint32_t Little32(const QByteArray& bytes, qsizetype at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

uint16_t Little16(const QByteArray& bytes, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

// The offsets that the first directory of a little-endian TIFF structure gives for the EXIF
// and GPS directories; zero where a pointer is missing or the structure is cut short.
TTiffExifDirectories Pointers(const QByteArray& tiff) {
    TTiffExifDirectories found;
    if (tiff.size() < 8 || !tiff.startsWith(QByteArray("II*\0", 4)))
        return found;
    const qsizetype ifd = Little32(tiff, 4);
    if (ifd + 2 > tiff.size())
        return found;
    const int count = Little16(tiff, ifd);
    for (int i = 0; i < count && ifd + 2 + 12 * (i + 1) <= tiff.size(); ++i) {
        const qsizetype entry = ifd + 2 + 12 * i;
        const uint16_t tag = Little16(tiff, entry);
        const uint32_t offset = Little32(tiff, entry + 8);
        if (offset >= static_cast<uint32_t>(tiff.size()))
            continue;
        if (tag == TIFFTAG_EXIFIFD)
            found.Exif = offset;
        else if (tag == TIFFTAG_GPSIFD)
            found.Gps = offset;
    }
    return found;
}
// The block as a little-endian TIFF structure of its own, offsets counted from its first byte;
// empty when it cannot be encoded.
QByteArray Encoded(const Exiv2::ExifData& exif) {
    try {
        Exiv2::Blob encoded;
        Exiv2::ExifParser::encode(encoded, Exiv2::littleEndian, exif);
        return QByteArray(reinterpret_cast<const char*>(encoded.data()),
                          static_cast<qsizetype>(encoded.size()));
    } catch (const std::exception&) {
        return {};
    }
}

void PutLittle32(QByteArray& bytes, qsizetype at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

uint32_t TypeSize(uint16_t type) {
    switch (type) {
    case TIFF_SHORT:
    case TIFF_SSHORT:
        return 2;
    case TIFF_LONG:
    case TIFF_SLONG:
    case TIFF_FLOAT:
    case TIFF_IFD:
        return 4;
    case TIFF_RATIONAL:
    case TIFF_SRATIONAL:
    case TIFF_DOUBLE:
        return 8;
    default:
        return 1;
    }
}

constexpr uint16_t InteropTag = 0xa005;

// Moves the directory at `ifd` of a little-endian structure, and the directories it points
// to, to file offset `base`: every offset it holds grows by `base`. False where the structure
// points outside itself.
bool Relocate(QByteArray& tiff, qsizetype ifd, uint32_t base, int depth = 0) {
    if (ifd + 2 > tiff.size() || depth > 2)
        return false;
    const int count = Little16(tiff, ifd);
    if (ifd + 2 + 12 * count + 4 > tiff.size())
        return false;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = ifd + 2 + 12 * i;
        const uint16_t tag = Little16(tiff, entry);
        const uint64_t size =
            uint64_t(TypeSize(Little16(tiff, entry + 2))) * Little32(tiff, entry + 4);
        const uint32_t offset = Little32(tiff, entry + 8);
        const bool pointer = tag == TIFFTAG_EXIFIFD || tag == TIFFTAG_GPSIFD || tag == InteropTag;
        if (!pointer && size <= 4)
            continue;
        if (offset + (pointer ? 2 : size) > uint64_t(tiff.size()))
            return false;
        if (pointer && !Relocate(tiff, offset, base, depth + 1))
            return false;
        PutLittle32(tiff, entry + 8, offset + base);
    }
    // Directories are written one by one, never chained.
    PutLittle32(tiff, ifd + 2 + 12 * count, 0);
    return true;
}

TTiffExifDirectories Moved(TTiffExifDirectories at, uint32_t base) {
    if (at.Exif)
        at.Exif += base;
    if (at.Gps)
        at.Gps += base;
    return at;
}

// What a later page keeps in its appended directories: the EXIF, GPS and interoperability
// ones. A maker note is left out: many lay out their own offsets from the start of the file
// they came in, and those cannot be moved without knowing each maker's layout.
Exiv2::ExifData AppendedPart(const Exiv2::ExifData& exif) {
    Exiv2::ExifData kept;
    for (const Exiv2::Exifdatum& datum : exif) {
        const std::string group = datum.groupName();
        if ((group == "Photo" || group == "GPSInfo" || group == "Iop") &&
            datum.tag() != MakerNoteTag)
            kept.add(datum);
    }
    return kept;
}
} // namespace

TTiffExifDirectories WriteLeadingTiffExif(TIFF* tiff, const QByteArray& blob) {
    const Exiv2::ExifData exif = Decode(blob);
    if (exif.empty())
        return {};
    QByteArray structure = Encoded(exif);
    TTiffExifDirectories written = Pointers(structure);
    // Written over the file from its first byte: every offset of the structure, the maker
    // note's own included, is then an offset of the file. The header's pointer to the first
    // directory is set again when the page's directory is linked.
    const thandle_t handle = TIFFClientdata(tiff);
    if (TIFFIsByteSwapped(tiff) || !written.Exif ||
        TIFFGetSeekProc(tiff)(handle, 0, SEEK_SET) != 0 ||
        TIFFGetWriteProc(tiff)(handle, structure.data(), structure.size()) != structure.size())
        return WriteTiffExif(tiff, blob);
    SetImageTags(tiff, exif);
    SetOtherImageTags(tiff, exif);
    return written;
}

TTiffExifDirectories WriteAppendedTiffExif(TIFF* tiff, const QByteArray& blob) {
    const Exiv2::ExifData exif = Decode(blob);
    if (exif.empty())
        return {};
    QByteArray structure = Encoded(AppendedPart(exif));
    const TTiffExifDirectories pointers = Pointers(structure);
    const thandle_t handle = TIFFClientdata(tiff);
    const toff_t end = TIFFIsByteSwapped(tiff) ? 0 : TIFFGetSeekProc(tiff)(handle, 0, SEEK_END);
    // Directories start on a word boundary.
    const toff_t base = end + (end & 1);
    const bool fits = end > 0 && end < 0xffff0000u - toff_t(structure.size());
    const bool moved = fits && (pointers.Exif || pointers.Gps) &&
                       (!pointers.Exif || Relocate(structure, pointers.Exif, uint32_t(base))) &&
                       (!pointers.Gps || Relocate(structure, pointers.Gps, uint32_t(base)));
    if (!moved)
        return WriteTiffExif(tiff, blob);
    if (base != end)
        structure.prepend('\0');
    if (TIFFGetWriteProc(tiff)(handle, structure.data(), structure.size()) != structure.size())
        return WriteTiffExif(tiff, blob);
    SetImageTags(tiff, exif);
    SetOtherImageTags(tiff, exif);
    return Moved(pointers, uint32_t(base));
}

TTiffExifDirectories WriteTiffExif(TIFF* tiff, const QByteArray& blob) {
    TTiffExifDirectories written;
    const Exiv2::ExifData exif = Decode(blob);
    if (exif.empty())
        return written;
    written.Exif = WriteDirectory(tiff, exif, "Photo", TIFFCreateEXIFDirectory);
    written.Gps = WriteDirectory(tiff, exif, "GPSInfo", TIFFCreateGPSDirectory);
    TIFFCreateDirectory(tiff);
    SetImageTags(tiff, exif);
    return written;
}
