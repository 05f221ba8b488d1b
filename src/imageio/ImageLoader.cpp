/*
 * Decides how a source file is read, then loads one page, frame or camera RAW picture of it into a
 * TImageContext. ProbeSource runs first. It refuses bad paths and unknown formats, sends possible
 * camera RAW files to the RAW developer, and pings ImageMagick sources. For TIFF and GIF it
 * records the frame count and a shared TPageReader. LoadFrame then takes that probe: RAW goes
 * through LoadRaw, anything else through LoadPicture. LoadPicture opens sequentially to check the
 * size cap, and reopens only when the picture must be turned or may be decoded smaller. The loaded
 * picture hands its EXIF and IPTC to the context, becomes 8-bit sRGB or grey, and its size, depth
 * and resolution go into ctx.Info.
 */
#include "imageio/ImageLoader.h"

#include "imageio/DecodeGate.h"
#include "imageio/ExifData.h"
#include "imageio/FailureText.h"
#include "imageio/MagickPing.h"
#include "imageio/Orientation.h"
#include "imageio/PageReader.h"
#include "imageio/PsdHeader.h"
#include "imageio/RawLoader.h"

#include <QFile>

#include <Magick++.h>

#include <string>

namespace {
// vips keeps resolution in pixels per millimetre and reports 1 when the file names none.
constexpr double UnknownVipsResolution = 1.0;
// Turns vips' pixels per millimetre into dots per inch: 11.811 px/mm × 25.4 gives 300 dpi.
constexpr double MmPerInch = 25.4;

// Paths reach vips in the local 8-bit file name encoding.
QByteArray FileName(const QString& path) {
    return QFile::encodeName(path);
}

// Asks vips which loader class it would pick for the file. On no match, the vips error buffer is
// cleared so this failure does not surface in a later error message, and an empty string marks the
// unknown format.
std::string LoaderOf(const QString& path) {
    const char* loader = vips_foreign_find_load(FileName(path).constData());
    if (!loader) {
        vips_error_clear();
        return {};
    }
    return loader;
}

constexpr const char* TiffLoader = "VipsForeignLoadTiffFile";
constexpr const char* GifLoader = "VipsForeignLoadNsgifFile";

// Only these two loaders are treated as holding several pages or frames; ProbeSource reads the
// page count for them alone.
bool IsMultiFrameLoader(const std::string& loader) {
    return loader == TiffLoader || loader == GifLoader;
}

// The ImageMagick loader decodes the whole picture before it tells its size; a ping of the
// bytes reads the header alone, so the cap holds before any pixel is decoded.
QString CheckMagickHeader(const QString& path, const TDecodeLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // The file is read once, and the same bytes serve both the PSD check and the ping.
    const QByteArray bytes = file.readAll();
    // When the bytes carry a PSD header, its own width and height are checked against the cap as
    // one frame, before the ping's size is checked as well.
    if (const std::optional<TPsdHeader> psd = ReadPsdHeader(bytes)) {
        if (QString error = RefusedSize(psd->Width, psd->Height, 1, limits); !error.isEmpty())
            return error;
    }
    try {
        Magick::Image image;
        PingMagick(image, bytes, path);
        return RefusedSize(static_cast<qint64>(image.columns()), static_cast<qint64>(image.rows()),
                           1, limits);
    } catch (const std::exception& error) {
        // A failed ping becomes the failure text for the path instead of an escaping exception.
        return PictureFailure(error, path);
    }
}

// The loaders that can decode a picture reduced, each by its own option.
vips::VOption* WithShrink(vips::VOption* options, const std::string& loader, int shrink) {
    // JPEG takes an integer shrink and WebP a scale: shrink 4 sets shrink=4 for jpegload and
    // scale=0.25 for webpload. A shrink of 1, or any other loader, leaves the options unchanged.
    if (shrink > 1 && loader == "jpegload")
        options->set("shrink", shrink);
    else if (shrink > 1 && loader == "webpload")
        options->set("scale", 1.0 / shrink);
    return options;
}

std::string LoaderName(const vips::VImage& image) {
    // The loader name vips recorded in the image's metadata, or empty when it recorded none.
    return image.get_typeof(VIPS_META_LOADER) != 0 ? image.get_string(VIPS_META_LOADER) : "";
}

// The size of the picture once turned upright: orientations 5 to 8 exchange the sides.
QSize UprightSize(const vips::VImage& image, int orientation) {
    const QSize stored(image.width(), image.height());
    // A stored 4000×3000 picture with orientation 6 reports 3000×4000.
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

int ShrinkFor(const std::string& loader, QSize full, const TNeededSize& needed) {
    // A shrink is only computed for the loaders WithShrink can pass it to. Without a needed-size
    // function the picture loads at full size.
    if (!needed || (loader != "jpegload" && loader != "webpload"))
        return 1;
    return DecodeShrink(full, needed(full));
}

bool IsWorkingColour(const vips::VImage& image) {
    if (image.format() != VIPS_FORMAT_UCHAR)
        return false;
    const int bands = image.bands();
    const VipsInterpretation space = image.interpretation();
    // Alpha, when present, is the extra band: 4 for sRGB, 2 for grey.
    return (space == VIPS_INTERPRETATION_sRGB && (bands == 3 || bands == 4)) ||
           (space == VIPS_INTERPRETATION_B_W && (bands == 1 || bands == 2));
}

// 8-bit sRGB or grey, with or without alpha; a profile that described other samples goes.
vips::VImage ToWorkingColour(vips::VImage image) {
    if (IsWorkingColour(image))
        return image;
    const VipsInterpretation space = image.interpretation();
    // Anything labelled grey or 16-bit grey, or with fewer than three bands, is converted as grey.
    const bool grey = space == VIPS_INTERPRETATION_B_W || space == VIPS_INTERPRETATION_GREY16 ||
                      image.bands() < 3;
    const VipsInterpretation target = grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    // A grey-banded image labelled as something other than grey is relabelled B_W first, so
    // colourspace starts from grey.
    if (grey && space != VIPS_INTERPRETATION_B_W && space != VIPS_INTERPRETATION_GREY16)
        image = image.copy(vips::VImage::option()->set("interpretation", target));
    image = image.colourspace(target);
    // 16-bit samples are divided down to 8 bits, so 65535 ends at 255 after the cast below.
    if (image.format() == VIPS_FORMAT_USHORT)
        image = image / 256;
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    // The copy gives an image of its own whose metadata can be changed without touching the one it
    // came from.
    image = image.copy();
    image.remove(VIPS_META_ICC_NAME);
    return image;
}

QByteArray Blob(const vips::VImage& image, const char* field) {
    if (image.get_typeof(field) == 0)
        return {};
    size_t size = 0;
    const void* data = image.get_blob(field, &size);
    // The blob's bytes are copied into the returned array; a missing field gives an empty array.
    return QByteArray(static_cast<const char*>(data), static_cast<int>(size));
}

// EXIF and IPTC move into the context, where the writers find them; vips is left with no
// copy of its own to write.
void TakeMetadata(vips::VImage& image, TImageContext& ctx) {
    const QByteArray exif = Blob(image, VIPS_META_EXIF_NAME);
    const QByteArray iptc = Blob(image, VIPS_META_IPTC_NAME);
    // XMP stays with the image, stored back below in its upright form.
    const QByteArray xmp = Blob(image, VIPS_META_XMP_NAME);
    ctx.Exif = ExifFromBlob(exif.constData(), exif.size());
    ctx.Iptc = IptcFromBlob(iptc.constData(), iptc.size());
    // The copy keeps the field removals off the image the caller still holds as `source`, whose
    // bits-per-sample and resolution FillInfo reads later.
    image = image.copy();
    char** fields = vips_image_get_fields(image.get_image());
    // Every exif-* field, which includes the EXIF blob itself, and the IPTC blob are dropped.
    for (char** field = fields; *field; ++field) {
        const std::string name = *field;
        if (name.rfind("exif-", 0) == 0 || name == VIPS_META_IPTC_NAME)
            image.remove(name.c_str());
    }
    // vips_image_get_fields hands back a newly allocated list that the caller frees.
    g_strfreev(fields);
    if (!xmp.isEmpty()) {
        const QByteArray upright = UprightXmp(xmp);
        vips_image_set_blob_copy(image.get_image(), VIPS_META_XMP_NAME, upright.constData(),
                                 upright.size());
    }
}

void FillInfo(TImageContext& ctx, const vips::VImage& source, QSize full) {
    ctx.Info.OriginalWidth = full.width();
    ctx.Info.OriginalHeight = full.height();
    ctx.Info.SamplesPerPixel = source.bands();
    // Depth comes from bits-per-sample when the loader set it, else from the band format: a ushort
    // image gives 2 × 8 = 16.
    ctx.Info.BitsPerSample = source.get_typeof("bits-per-sample") != 0
                                 ? source.get_int("bits-per-sample")
                                 : static_cast<int>(vips_format_sizeof(source.format()) * 8);
    const double xres = source.xres();
    const double yres = source.yres();
    // A resolution of 1 px/mm means the file named none, so the DPI fields keep their defaults.
    // 2.835 px/mm gives 72 dpi.
    if (xres > 0 && yres > 0 && xres != UnknownVipsResolution) {
        ctx.Info.DpiX = xres * MmPerInch;
        ctx.Info.DpiY = yres * MmPerInch;
        // ctx.Dpi follows the horizontal resolution only.
        ctx.Dpi = ctx.Info.DpiX;
    }
}

vips::VImage OpenPicture(const QString& path, const TSourceProbe& probe, int frame,
                         VipsAccess access, const std::string& loader = {}, int shrink = 1) {
    // Pages of a multi-page source come from the shared page reader, and loader and shrink are not
    // used for them.
    if (probe.Pages)
        return probe.Pages->open(frame, access);
    return vips::VImage::new_from_file(FileName(path).constData(),
                                       WithShrink(StrictLoadOptions(access), loader, shrink));
}

TResult<> LoadPicture(const QString& path, const TSourceProbe& probe, int frame,
                      const TDecodeLimits& limits, const TNeededSize& needed, TImageContext& ctx) {
    // This first open only reads what is needed to choose how to decode: size, orientation and
    // loader.
    vips::VImage image = OpenPicture(path, probe, frame, VIPS_ACCESS_SEQUENTIAL);
    if (QString error = RefusedSize(image.width(), image.height(), 1, limits); !error.isEmpty())
        return TFailure{error};
    const int orientation = Orientation(image);
    const bool turns = orientation > 1 && orientation <= 8;
    const QSize full = UprightSize(image, orientation);
    const std::string loader = LoaderName(image);
    const int shrink = ShrinkFor(loader, full, needed);
    // Turning needs the whole picture at hand.
    const VipsAccess access = turns ? VIPS_ACCESS_RANDOM : VIPS_ACCESS_SEQUENTIAL;
    // The file is reopened only when random access or a shrink is needed; otherwise the first open
    // is used as it is.
    if (turns || shrink > 1)
        image = OpenPicture(path, probe, frame, access, loader, shrink);
    if (turns)
        image = image.autorot();
    // `source` keeps the loader's metadata and sample format from before fields are stripped and
    // colours converted.
    const vips::VImage source = image;
    TakeMetadata(image, ctx);
    ctx.Image = ToWorkingColour(image);
    // `full` is passed rather than the possibly shrunk image's size, so ctx.Info reports the whole
    // picture.
    FillInfo(ctx, source, full);
    return {};
}

TResult<> LoadRaw(const QString& path, const TDecodeLimits& limits, const TCancelCheck& cancelled,
                  TImageContext& ctx) {
    // The developed RAW picture is used as it comes, with no turning, colour conversion or IPTC,
    // and its own size is recorded as the original.
    TResult<TRawPicture> developed = LoadCameraRaw(path, limits, cancelled);
    if (!developed.ok())
        return TFailure{developed.error()};
    const TRawPicture& raw = developed.value();
    ctx.Image = raw.Image;
    ctx.Exif = raw.Exif;
    FillInfo(ctx, raw.Image, QSize(raw.Image.width(), raw.Image.height()));
    return {};
}
} // namespace

TSourceProbe ProbeSource(const QString& path, const TDecodeLimits& limits) {
    TSourceProbe probe;
    // Each failed check returns at once with Error set, leaving the later fields at their
    // defaults.
    probe.Error = RefusedPath(path);
    if (!probe.Error.isEmpty())
        return probe;
    const std::string loader = LoaderOf(path);
    // TIFF-based and unknown files may be camera RAW, which vips would read as a thumbnail.
    const bool mayBeRaw = loader.empty() || loader == "VipsForeignLoadTiffFile" ||
                          loader == "VipsForeignLoadMagickFile";
    // IsCameraRaw is only asked about TIFF, ImageMagick or unrecognised files.
    if (mayBeRaw && IsCameraRaw(path)) {
        probe.Kind = TSourceKind::CameraRaw;
        return probe;
    }
    if (loader.empty()) {
        probe.Error = UnsupportedFormatText();
        return probe;
    }
    if (loader == "VipsForeignLoadMagickFile") {
        // ImageMagick sources are pinged under the cap before vips opens them.
        probe.Error = CheckMagickHeader(path, limits);
        if (!probe.Error.isEmpty())
            return probe;
    }
    try {
        const vips::VImage header = vips::VImage::new_from_file(
            FileName(path).constData(), StrictLoadOptions(VIPS_ACCESS_SEQUENTIAL));
        if (IsMultiFrameLoader(loader)) {
            probe.Kind = TSourceKind::MultiFrame;
            probe.Frames =
                header.get_typeof(VIPS_META_N_PAGES) != 0 ? header.get_int(VIPS_META_N_PAGES) : 1;
        }
        // The size check is given every frame, not just the first.
        probe.Error = RefusedSize(header.width(), header.height(), probe.Frames, limits);
        // A page reader is made only for an accepted source of more than one frame. A single-frame
        // TIFF or GIF is read like any other picture.
        if (probe.Error.isEmpty() && probe.Frames > 1)
            probe.Pages = std::make_shared<TPageReader>(path, loader == GifLoader, probe.Frames);
    } catch (const vips::VError& error) {
        probe.Error = PictureFailure(error, path);
    }
    return probe;
}

TResult<> LoadFrame(const QString& path, const TSourceProbe& probe, int frame,
                    const TDecodeLimits& limits, const TCancelCheck& cancelled, TImageContext& ctx,
                    const TNeededSize& needed) {
    // SourcePath and Frame are set first, whatever the load's outcome.
    ctx.SourcePath = path;
    ctx.Frame = frame;
    try {
        if (probe.Kind == TSourceKind::CameraRaw)
            return LoadRaw(path, limits, cancelled, ctx);
        return LoadPicture(path, probe, frame, limits, needed, ctx);
    } catch (const vips::VError& error) {
        return TFailure{PictureFailure(error, path)};
    }
}
