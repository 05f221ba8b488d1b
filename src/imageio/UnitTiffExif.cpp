/*
 * Copies a raw EXIF block into a TIFF being written. Exiv2 parses the block, and its Photo and
 * GPSInfo groups become custom directories written before the page. The page's own directory is
 * then started and given the block's descriptive ASCII tags. Each value is converted to the C type
 * and count that libtiff's field table declares, and values that fit no expected shape are dropped
 * silently. A block that fails to parse yields no directories rather than an error.
 */
#include "imageio/UnitTiffExif.h"

#include <exiv2/exiv2.hpp>

#include <string>
#include <vector>

namespace {
// Tags of the first directory that describe the picture rather than its layout.
constexpr uint16_t ImageTags[] = {TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE,     TIFFTAG_MODEL,
                                  TIFFTAG_SOFTWARE,         TIFFTAG_DATETIME, TIFFTAG_ARTIST,
                                  TIFFTAG_COPYRIGHT};
constexpr uint16_t MakerNoteTag = 0x927c;

// Reads every component of the value, as float or as integer depending on T; the cast narrows
// toLong's result to T.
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

// The value's bytes as stored, with little-endian order for multibyte values; byte and undefined
// fields take these bytes unconverted.
std::vector<uint8_t> RawBytes(const Exiv2::Value& value) {
    std::vector<uint8_t> bytes(value.size());
    value.copy(bytes.data(), Exiv2::littleEndian);
    return bytes;
}

template <class T>
bool SetNumbers(TIFF* tiff, const TIFFField* field, uint32_t tag, const std::vector<T>& values) {
    if (values.empty())
        return false;
    // A field with a variable count takes the count first, as uint32 or uint16 according to
    // libtiff's declared count size, then the array.
    if (TIFFFieldPassCount(field)) {
        if (TIFFFieldSetGetCountSize(field) == 4)
            return TIFFSetField(tiff, tag, static_cast<uint32_t>(values.size()), values.data());
        return TIFFSetField(tiff, tag, static_cast<uint16_t>(values.size()), values.data());
    }
    const int count = TIFFFieldReadCount(field);
    // A single-valued field is passed by value, as libtiff's varargs expect: floating types as
    // double and integers as uint32.
    if (count == 1) {
        if constexpr (std::is_floating_point_v<T>)
            return TIFFSetField(tiff, tag, static_cast<double>(values[0]));
        else
            return TIFFSetField(tiff, tag, static_cast<uint32_t>(values[0]));
    }
    // A fixed-count field accepts exactly that many values; for example, a count of 3 with 2
    // values is dropped.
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
        // EXIF byte-like types are copied as raw bytes, while any other EXIF type stored in a byte
        // field goes through integer conversion.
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

// Returns the written directory's file offset. It returns 0 when the group has no tags, when the
// directory cannot be created, or when writing it fails.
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
} // namespace

TTiffExifDirectories WriteTiffExif(TIFF* tiff, const QByteArray& blob) {
    TTiffExifDirectories written;
    Exiv2::ExifData exif;
    try {
        if (!blob.isEmpty())
            Exiv2::ExifParser::decode(exif, reinterpret_cast<const Exiv2::byte*>(blob.constData()),
                                      blob.size());
    } catch (const std::exception&) {
        exif.clear();
    }
    if (exif.empty())
        return written;
    written.Exif = WriteDirectory(tiff, exif, "Photo", TIFFCreateEXIFDirectory);
    written.Gps = WriteDirectory(tiff, exif, "GPSInfo", TIFFCreateGPSDirectory);
    // Writing a custom directory leaves libtiff on that directory, so a fresh one is started for
    // the page before its descriptive tags are set.
    TIFFCreateDirectory(tiff);
    for (const uint16_t tag : ImageTags) {
        const auto it = exif.findKey(Exiv2::ExifKey(tag, "Image"));
        // Only ASCII-typed entries are taken, since these TIFF tags hold strings.
        if (it != exif.end() && it->typeId() == Exiv2::asciiString)
            TIFFSetField(tiff, tag, it->toString().c_str());
    }
    return written;
}
