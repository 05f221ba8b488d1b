/*
 * Carries EXIF, IPTC and XMP blocks between vips fields, RAW files and output JPEGs with Exiv2.
 * Incoming blocks are checked with DecodeExif and kept as the original bytes only when they parse.
 * ExifForOutput rewrites a source block for the output's size and resolution, and DropStaleTags
 * removes the thumbnail. What remains of the thumbnail directory acts as the marker that
 * HasThumbnail and EmbedJpegMetadata read. EmbedJpegMetadata decodes that block again, inserts a
 * newly made thumbnail at the resolution that was kept, and replaces the JPEG's metadata. If that
 * fails, it retries without the thumbnail and finally returns the JPEG unchanged.
 */
#include "imageio/ExifData.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {
// Brace-initialised, so it has no added terminator and sizeof is six.
constexpr char ExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
// A string literal, so sizeof counts the terminating null too. The comparison needs that zero byte
// to follow the name.
constexpr char PhotoshopHeader[] = "Photoshop 3.0";

const Exiv2::byte* Bytes(const void* data) {
    return static_cast<const Exiv2::byte*>(data);
}

// True only when the blob parses into at least one tag. A parse exception also reads as false.
bool DecodeExif(const QByteArray& blob, Exiv2::ExifData& exif) {
    if (blob.isEmpty())
        return false;
    try {
        Exiv2::ExifParser::decode(exif, Bytes(blob.constData()), blob.size());
        return !exif.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// Always written little-endian, whatever byte order the source block had.
QByteArray EncodeExif(const Exiv2::ExifData& exif) {
    Exiv2::Blob blob;
    Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
    return QByteArray(reinterpret_cast<const char*>(blob.data()), static_cast<int>(blob.size()));
}

// Only overwrites a tag that already exists, so an output never gains an Orientation or
// pixel-dimension tag that the source lacked.
template <class T> void SetIfPresent(Exiv2::ExifData& exif, const char* key, const T& value) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it != exif.end())
        *it = value;
}

void SetResolution(Exiv2::ExifData& exif, double dpi) {
    // The dpi is stored in hundredths: 300 becomes 30000/100, and 72.4 becomes 7240/100.
    const Exiv2::URational r(static_cast<uint32_t>(std::lround(dpi * 100)), 100);
    exif["Exif.Image.XResolution"] = r;
    exif["Exif.Image.YResolution"] = r;
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
}

// Shared by index (0 X, 1 Y, 2 unit) by DropStaleTags, HasThumbnailFrame and SetThumbnail.
const char* const ThumbnailResolutionKeys[] = {
    "Exif.Thumbnail.XResolution", "Exif.Thumbnail.YResolution", "Exif.Thumbnail.ResolutionUnit"};

// Tags of the thumbnail directory that describe the thumbnail picture itself.
bool IsThumbnailLayout(uint16_t tag) {
    // A Thumbnail-group tag in this table is dropped for good. Any other Thumbnail tag is copied
    // back by DropStaleTags.
    static const uint16_t layout[] = {0x0100, 0x0101, 0x0102, 0x0103, 0x0106,
                                      0x0111, 0x0112, 0x0115, 0x0116, 0x0117,
                                      0x011c, 0x0201, 0x0202, 0x0212, 0x0213};
    return std::find(std::begin(layout), std::end(layout), tag) != std::end(layout);
}

// The thumbnail belongs to the picture of the source file, not to the output. The rest of its
// directory stays for the thumbnail made anew, with a resolution (72 dpi where the source
// gave none); that directory tells that the source had a thumbnail.
void DropStaleTags(Exiv2::ExifData& exif) {
    // Checked before anything is erased, because the erase steps below remove every
    // Thumbnail-group entry.
    const bool hadThumbnail =
        std::any_of(exif.begin(), exif.end(),
                    [](const Exiv2::Exifdatum& datum) { return datum.groupName() == "Thumbnail"; });
    // Copies are taken first, because the loop below erases the originals.
    std::vector<Exiv2::Exifdatum> kept;
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.groupName() == "Thumbnail" && !IsThumbnailLayout(datum.tag()))
            kept.push_back(datum);
    }
    Exiv2::ExifThumb(exif).erase();
    for (auto it = exif.begin(); it != exif.end();) {
        if (it->groupName() == "Thumbnail")
            it = exif.erase(it);
        else
            ++it;
    }
    // A source without a thumbnail gets no Thumbnail directory at all, so HasThumbnail stays false
    // for its output.
    if (!hadThumbnail)
        return;
    for (const Exiv2::Exifdatum& datum : kept)
        exif.add(datum);
    const auto missing = [&](int index) {
        return exif.findKey(Exiv2::ExifKey(ThumbnailResolutionKeys[index])) == exif.end();
    };
    // Defaults only fill gaps. A source that gave only an X resolution of 300/1 keeps it, and
    // gains a Y resolution of 72/1 and a unit.
    for (int axis : {0, 1})
        if (missing(axis))
            exif[ThumbnailResolutionKeys[axis]] = Exiv2::URational(72, 1);
    if (missing(2))
        exif[ThumbnailResolutionKeys[2]] = uint16_t(2);
}

// Index 0 stands for all three keys: whenever DropStaleTags keeps a thumbnail directory, it
// ensures X, Y and unit are present together.
bool HasThumbnailFrame(const Exiv2::ExifData& exif) {
    return exif.findKey(Exiv2::ExifKey(ThumbnailResolutionKeys[0])) != exif.end();
}

// The regenerated thumbnail, at the resolution kept for it.
void SetThumbnail(Exiv2::ExifData& exif, const QByteArray& thumbnail) {
    // Dereferences each findKey result unchecked. It relies on the three resolution keys being
    // present, which HasThumbnailFrame and DropStaleTags provide for the callers here.
    const auto rational = [&](int index) {
        const Exiv2::Rational r =
            exif.findKey(Exiv2::ExifKey(ThumbnailResolutionKeys[index]))->toRational();
        return Exiv2::URational(static_cast<uint32_t>(r.first), static_cast<uint32_t>(r.second));
    };
    const auto unit =
        static_cast<uint16_t>(exif.findKey(Exiv2::ExifKey(ThumbnailResolutionKeys[2]))->toLong());
    Exiv2::ExifThumb(exif).setJpegThumbnail(Bytes(thumbnail.constData()), thumbnail.size(),
                                            rational(0), rational(1), unit);
}

// Copies the whole rewritten file out of Exiv2's memory io. It returns false when the io cannot be
// opened or the read comes up short.
bool ReadAll(Exiv2::BasicIo& io, QByteArray& out) {
    if (io.open() != 0)
        return false;
    io.seek(0, Exiv2::BasicIo::beg);
    out.resize(static_cast<int>(io.size()));
    const long read = io.read(reinterpret_cast<Exiv2::byte*>(out.data()), io.size());
    io.close();
    return read == static_cast<long>(out.size());
}

bool WriteJpeg(const QByteArray& jpeg, const Exiv2::ExifData& exif, const QByteArray& iptc,
               QByteArray& out) {
    // Only the encoder's own JPEG reaches Exiv2 here.
    if (Exiv2::ImageFactory::getType(Bytes(jpeg.constData()), jpeg.size()) !=
        Exiv2::ImageType::jpeg)
        return false;
    auto image = Exiv2::ImageFactory::open(Bytes(jpeg.constData()), jpeg.size());
    image->readMetadata();
    image->setExifData(exif);
    // An empty iptc leaves iptcData empty, so setIptcData replaces the encoder's IPTC with none.
    Exiv2::IptcData iptcData;
    if (!iptc.isEmpty())
        Exiv2::IptcParser::decode(iptcData, Bytes(iptc.constData()), iptc.size());
    image->setIptcData(iptcData);
    image->writeMetadata();
    return ReadAll(image->io(), out);
}
} // namespace

// A field of "Exif" plus two zero bytes followed by TIFF data yields the TIFF data alone. A field
// without that prefix is checked as it stands. The bytes returned are the input's, not a
// re-encoding.
QByteArray ExifFromBlob(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    if (size >= sizeof(ExifHeader) && std::memcmp(bytes, ExifHeader, sizeof(ExifHeader)) == 0) {
        bytes += sizeof(ExifHeader);
        size -= sizeof(ExifHeader);
    }
    const QByteArray blob(bytes, static_cast<int>(size));
    Exiv2::ExifData exif;
    return DecodeExif(blob, exif) ? blob : QByteArray();
}

// With the Photoshop prefix, the IPTC resource inside the block is located and only its payload is
// parsed. Without the prefix, the bytes are taken as bare IPTC records. Either way the result is
// Exiv2's re-encoding of the parsed records.
QByteArray IptcFromBlob(const void* data, std::size_t size) {
    try {
        const Exiv2::byte* bytes = Bytes(data);
        if (size > sizeof(PhotoshopHeader) &&
            std::memcmp(bytes, PhotoshopHeader, sizeof(PhotoshopHeader)) == 0) {
            bytes += sizeof(PhotoshopHeader);
            size -= sizeof(PhotoshopHeader);
            const Exiv2::byte* record = nullptr;
            uint32_t headerSize = 0;
            uint32_t dataSize = 0;
            if (Exiv2::Photoshop::locateIptcIrb(bytes, static_cast<long>(size), &record,
                                                &headerSize, &dataSize) != 0)
                return {};
            // record points into the block. Skipping headerSize leaves dataSize bytes of records.
            bytes = record + headerSize;
            size = dataSize;
        }
        Exiv2::IptcData iptc;
        if (Exiv2::IptcParser::decode(iptc, bytes, static_cast<uint32_t>(size)) != 0 ||
            iptc.empty())
            return {};
        const Exiv2::DataBuf encoded = Exiv2::IptcParser::encode(iptc);
        return QByteArray(reinterpret_cast<const char*>(encoded.pData_), encoded.size_);
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray ExifFromRawFile(const QByteArray& file) {
    try {
        const Exiv2::byte* bytes = Bytes(file.constData());
        const int type = Exiv2::ImageFactory::getType(bytes, file.size());
        using Exiv2::ImageType::cr2;
        using Exiv2::ImageType::orf;
        using Exiv2::ImageType::rw2;
        using Exiv2::ImageType::tiff;
        // Only the TIFF-structured RAW types are opened. Any other type yields an empty block.
        if (type != cr2 && type != orf && type != rw2 && type != tiff)
            return {};
        auto image = Exiv2::ImageFactory::open(bytes, file.size());
        image->readMetadata();
        if (image->exifData().empty())
            return {};
        return EncodeExif(image->exifData());
    } catch (const std::exception&) {
        return {};
    }
}

QByteArray UprightXmp(const QByteArray& xmp) {
    // A cheap byte search first: a packet without the word is returned without being parsed.
    if (!xmp.contains("Orientation"))
        return xmp;
    try {
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, xmp.toStdString()) != 0)
            return xmp;
        const auto it = data.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
        if (it == data.end())
            return xmp;
        *it = "1";
        std::string packet;
        if (Exiv2::XmpParser::encode(packet, data, Exiv2::XmpParser::useCompactFormat) != 0)
            return xmp;
        return QByteArray::fromStdString(packet);
    } catch (const std::exception&) {
        return xmp;
    }
}

QByteArray ExifForOutput(const QByteArray& blob, int width, int height, double dpi) {
    Exiv2::ExifData exif;
    if (!DecodeExif(blob, exif))
        return {};
    try {
        // Thumbnail data goes first, so the output's own values are then set on a block without
        // it.
        DropStaleTags(exif);
        SetIfPresent(exif, "Exif.Image.Orientation", uint16_t(1));
        SetIfPresent(exif, "Exif.Photo.PixelXDimension", uint32_t(width));
        SetIfPresent(exif, "Exif.Photo.PixelYDimension", uint32_t(height));
        // A dpi of 0 or below keeps whatever resolution tags the source had.
        if (dpi > 0)
            SetResolution(exif, dpi);
        return EncodeExif(exif);
    } catch (const std::exception&) {
        return {};
    }
}

bool HasThumbnail(const QByteArray& blob) {
    Exiv2::ExifData exif;
    return DecodeExif(blob, exif) && HasThumbnailFrame(exif);
}

QByteArray EmbedJpegMetadata(const QByteArray& jpeg, const QByteArray& exifBlob,
                             const QByteArray& iptc, const QByteArray& thumbnail) {
    Exiv2::ExifData exif;
    // The result is ignored: an empty or unparseable block leaves exif empty, and the JPEG is
    // still rewritten with that empty EXIF.
    DecodeExif(exifBlob, exif);
    QByteArray out;
    try {
        // A thumbnail is set only for a block that carries the thumbnail marker, and only when one
        // was actually made.
        if (HasThumbnailFrame(exif) && !thumbnail.isEmpty())
            SetThumbnail(exif, thumbnail);
        if (WriteJpeg(jpeg, exif, iptc, out))
            return out;
    } catch (const std::exception&) {
    }
    // An EXIF block too large for its JPEG segment: try once more without the thumbnail.
    try {
        // The retry also runs when the first attempt failed for another reason, such as a non-JPEG
        // input, and then fails the same way.
        Exiv2::ExifThumb(exif).erase();
        if (WriteJpeg(jpeg, exif, iptc, out))
            return out;
    } catch (const std::exception&) {
    }
    // Reached only when both attempts failed; the encoder's own metadata stays.
    return jpeg;
}
