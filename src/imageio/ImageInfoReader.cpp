#include "imageio/ImageInfoReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <Magick++.h>
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>
#include <libraw/libraw.h>
#include <vips/vips8>

#include <fcntl.h>
#include <unistd.h>

#include "core/Round.h"
#include "imageio/DecodeGate.h"
#include "imageio/MagickPing.h"
#include "imageio/OutputResolution.h"
#include "imageio/PsdHeader.h"
#include "imageio/StoredDepth.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>

namespace {
// Larger files are not read into memory: their size comes from the header alone, no EXIF.
constexpr qint64 MaxInMemoryBytes = qint64(512) << 20;

constexpr double MillimetresPerInch = 25.4;
constexpr double UnknownVipsResolution = 1.0;

// Image types whose metadata parser Exiv2 runs on; its other parsers have known crashers.
constexpr std::array<int, 8> ExifTypes{
    Exiv2::ImageType::jpeg, Exiv2::ImageType::tiff, Exiv2::ImageType::png, Exiv2::ImageType::webp,
    Exiv2::ImageType::cr2,  Exiv2::ImageType::orf,  Exiv2::ImageType::rw2, Exiv2::ImageType::raf};

// Camera RAW files: their size is what LibRaw develops, not the preview a TIFF reader finds.
const QStringList RawSuffixes{QStringLiteral("crw"), QStringLiteral("cr2"), QStringLiteral("cr3"),
                              QStringLiteral("nef"), QStringLiteral("arw"), QStringLiteral("dng"),
                              QStringLiteral("orf"), QStringLiteral("rw2"), QStringLiteral("raf"),
                              QStringLiteral("pef"), QStringLiteral("srw")};

class TDescriptor {
public:
    explicit TDescriptor(const QString& path)
        : FFd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
    ~TDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int fd() const { return FFd; }

private:
    int FFd;
};

std::optional<QByteArray> ReadAll(int fd, qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

// A JPEG's facts all stand in the segments before its first scan: the bytes that far are
// enough, and the compressed data (nearly all of the file) is never read. 0 when the
// segments do not lead to a scan, so that the whole file is read instead.
qint64 JpegHeaderLength(int fd, qint64 size) {
    unsigned char marker[4];
    qint64 at = 2;
    while (at + 4 <= size) {
        if (::pread(fd, marker, 4, at) != 4 || marker[0] != 0xFF)
            return 0;
        if (marker[1] == 0xFF) {
            ++at;
            continue;
        }
        const qint64 length = (marker[2] << 8) | marker[3];
        if (length < 2)
            return 0;
        at += 2 + length;
        if (marker[1] == 0xDA)
            return std::min(at, size);
    }
    return 0;
}

qint64 BytesToRead(int fd, qint64 size) {
    unsigned char start[3];
    const bool jpeg =
        ::pread(fd, start, 3, 0) == 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF;
    const qint64 header = jpeg ? JpegHeaderLength(fd, size) : 0;
    return header > 0 ? header : size;
}

QString ExifText(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end())
        return QString();
    std::string raw = it->toString();
    raw = raw.substr(0, raw.find('\0'));
    const QByteArray bytes = QByteArray::fromStdString(raw).trimmed();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Old cameras wrote their own code page; Latin-1 keeps such bytes readable.
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// -1 when the tag is missing or holds no number.
double ExifNumber(const Exiv2::ExifData& exif, const char* key) {
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0)
        return -1;
    const Exiv2::TypeId type = it->typeId();
    if (type != Exiv2::unsignedRational && type != Exiv2::signedRational)
        return it->toFloat(0);
    const Exiv2::Rational r = it->toRational(0);
    if (r.second == 0)
        return -1;
    if (type == Exiv2::unsignedRational)
        return static_cast<double>(static_cast<quint32>(r.first)) / static_cast<quint32>(r.second);
    return static_cast<double>(r.first) / r.second;
}

void ReadExif(const QByteArray& bytes, TImageInfo& info) {
    static std::once_flag muted;
    std::call_once(muted, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
    const auto* data = reinterpret_cast<const Exiv2::byte*>(bytes.constData());
    const long size = static_cast<long>(bytes.size());
    try {
        const int type = Exiv2::ImageFactory::getType(data, size);
        if (std::find(ExifTypes.begin(), ExifTypes.end(), type) == ExifTypes.end())
            return;
        auto image = Exiv2::ImageFactory::open(data, size);
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        TImageInfo read = info;
        read.EXIF_Model = ExifText(exif, "Exif.Image.Model");
        read.EXIF_Software = ExifText(exif, "Exif.Image.Software");
        read.EXIF_ExposureTime = ExifNumber(exif, "Exif.Photo.ExposureTime");
        read.EXIF_FNumber = ExifNumber(exif, "Exif.Photo.FNumber");
        read.EXIF_FocalLength = ExifNumber(exif, "Exif.Photo.FocalLength");
        read.EXIF_DateTimeOriginal = ExifText(exif, "Exif.Photo.DateTimeOriginal");
        info = read;
    } catch (const std::exception&) {
        // Broken metadata reads as none; the picture itself may still be fine.
    }
}

// vips keeps resolution in pixels per millimetre and reports 1 when the file names none;
// such a file reads as the resolution its outputs are written with.
double Dpi(double pixelsPerMm) {
    if (pixelsPerMm <= 0 || pixelsPerMm == UnknownVipsResolution)
        return DefaultOutputDpi;
    return static_cast<double>(RoundEven(pixelsPerMm * MillimetresPerInch));
}

int BitsOf(VipsBandFormat format) {
    return static_cast<int>(vips_format_sizeof(format) * 8);
}

void SetUpright(TImageInfo& info, int width, int height, bool swap) {
    info.OriginalWidth = swap ? height : width;
    info.OriginalHeight = swap ? width : height;
}

bool FromVipsImage(vips::VImage image, TImageInfo& info) {
    VipsImage* header = image.get_image();
    SetUpright(info, image.width(), image.height(), vips_image_get_orientation_swap(header));
    int paletteBits = 0;
    if (vips_image_get_typeof(header, "palette-bit-depth") != 0 &&
        vips_image_get_int(header, "palette-bit-depth", &paletteBits) == 0 && paletteBits > 0) {
        info.BitsPerSample = paletteBits;
        info.SamplesPerPixel = 1;
    } else {
        info.BitsPerSample = BitsOf(image.format());
        info.SamplesPerPixel = image.bands();
    }
    info.DpiX = Dpi(image.xres());
    info.DpiY = Dpi(image.yres());
    return true;
}

// The header only: the pixels of a lazily opened image are never asked for.
bool ReadVipsHeader(vips::VSource source, TImageInfo& info) {
    try {
        return FromVipsImage(
            vips::VImage::new_from_source(
                source, "", vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)),
            info);
    } catch (const vips::VError&) {
        vips_error_clear();
        return false;
    }
}

// A Photoshop picture too large to open is described from its fixed header, which is quick
// whatever size it states.
bool ReadOversizedPsd(const QByteArray& bytes, TImageInfo& info) {
    const std::optional<TPsdHeader> psd = ReadPsdHeader(bytes);
    if (!psd || RefusedSize(psd->Width, psd->Height, 1, TDecodeLimits{}).isEmpty())
        return false;
    info.OriginalWidth = static_cast<int>(psd->Width);
    info.OriginalHeight = static_cast<int>(psd->Height);
    info.SamplesPerPixel = psd->Channels;
    info.BitsPerSample = psd->Depth;
    return true;
}

// Formats libvips has no streaming reader for; ping reads attributes, not pixels.
bool ReadMagickHeader(const QByteArray& bytes, const QString& path, TImageInfo& info) {
    if (ReadOversizedPsd(bytes, info))
        return true;
    try {
        Magick::Image image;
        PingMagick(image, bytes, path);
        const MagickCore::OrientationType orientation = image.orientation();
        SetUpright(info, static_cast<int>(image.columns()), static_cast<int>(image.rows()),
                   orientation >= MagickCore::LeftTopOrientation &&
                       orientation <= MagickCore::LeftBottomOrientation);
        info.BitsPerSample = static_cast<int>(image.depth());
        info.SamplesPerPixel =
            image.classType() == MagickCore::PseudoClass ? 1 : (image.matte() ? 4 : 3);
        const double perInch =
            image.resolutionUnits() == MagickCore::PixelsPerCentimeterResolution ? 2.54 : 1;
        info.DpiX = OutputDpi(static_cast<double>(RoundEven(image.xResolution() * perInch)));
        info.DpiY = OutputDpi(static_cast<double>(RoundEven(image.yResolution() * perInch)));
        return info.OriginalWidth > 0 && info.OriginalHeight > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// LibRaw gives the developed size already turned upright.
bool ReadRawHeader(QByteArray bytes, TImageInfo& info) {
    const auto raw = std::make_unique<LibRaw>();
    if (raw->open_buffer(bytes.data(), static_cast<size_t>(bytes.size())) != LIBRAW_SUCCESS ||
        raw->adjust_sizes_info_only() != LIBRAW_SUCCESS)
        return false;
    info.OriginalWidth = raw->imgdata.sizes.iwidth;
    info.OriginalHeight = raw->imgdata.sizes.iheight;
    return info.OriginalWidth > 0 && info.OriginalHeight > 0;
}

bool ReadFromMemory(const QByteArray& bytes, const QString& path, TImageInfo& info) {
    ReadExif(bytes, info);
    if (RawSuffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive))
        return ReadRawHeader(bytes, info);
    const vips::VSource source =
        vips::VSource::new_from_memory(bytes.constData(), static_cast<size_t>(bytes.size()));
    const bool read = vips_foreign_find_load_source(source.get_source()) != nullptr
                          ? ReadVipsHeader(source, info)
                          : ReadMagickHeader(bytes, path, info);
    vips_error_clear();
    if (const std::optional<TStoredDepth> depth = ReadStoredDepth(bytes)) {
        info.BitsPerSample = depth->BitsPerSample;
        info.SamplesPerPixel = depth->SamplesPerPixel;
    }
    return read;
}

bool ReadOpened(int fd, const QString& path, TImageInfo& info) {
    const std::optional<qint64> size = RegularFileSize(fd);
    if (!size)
        return false;
    if (*size > MaxInMemoryBytes)
        return ReadVipsHeader(vips::VSource::new_from_descriptor(fd), info);
    const std::optional<QByteArray> bytes = ReadAll(fd, BytesToRead(fd, *size));
    return bytes && !bytes->isEmpty() && ReadFromMemory(*bytes, path, info);
}
} // namespace

TImageInfo ReadImageInfo(const QString& path, bool* ok) {
    TImageInfo info;
    const TDescriptor file(path);
    const bool read = file.fd() >= 0 && ReadOpened(file.fd(), path, info);
    if (!read)
        info = TImageInfo();
    if (ok != nullptr)
        *ok = read;
    return info;
}
