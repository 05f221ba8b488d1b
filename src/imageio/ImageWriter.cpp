/*
 * Sends one loaded picture to the encoder for the job's output format and writes the result into
 * an atomic output file. JPEG, BMP and the ImageMagick fallback return bytes that
 * TAtomicFile::write stores, and PNG writes straight to the file handle. TIFF, GIF and PDF go
 * through their page writers: opened, given one page, then closed or written. A TVipsCancel guard
 * ties the single-shot encoders to the cancel check while they run, and any std::exception thrown
 * becomes a failure text naming the source path.
 */
#include "imageio/ImageWriter.h"

#include "imageio/AtomicFile.h"
#include "imageio/BmpWriter.h"
#include "imageio/FailureText.h"
#include "imageio/GifWriter.h"
#include "imageio/JpegWriter.h"
#include "imageio/MagickWriter.h"
#include "imageio/PdfWriter.h"
#include "imageio/PngWriter.h"
#include "imageio/TiffWriter.h"
#include "imageio/VipsCancel.h"

#include <stdexcept>

namespace {
template <class T> T Options(const TConvertInfo& job) {
    // When the job's variant holds another alternative, default options of the requested type are
    // used.
    const T* options = std::get_if<T>(&job.PFormatInfo);
    return options ? *options : T{};
}

TResult<> Tiff(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
               const TCancelCheck& cancelled) {
    TTiffWriter writer;
    if (TResult<> opened = writer.open(file.handle()); !opened.ok())
        return opened;
    if (TResult<> added = writer.addPage(image, Options<TTiffFormatInfo>(job), cancelled);
        !added.ok())
        return added;
    // The result of closing is the result of the whole write.
    return writer.close();
}

TResult<> Gif(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
              const TCancelCheck& cancelled) {
    TGifWriter writer;
    writer.open(file, false);
    if (TResult<> added = writer.addFrame(image, Options<TGifFormatInfo>(job), cancelled);
        !added.ok())
        return added;
    return writer.close();
}

TResult<> Pdf(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
              const TCancelCheck& cancelled) {
    TPdfWriter writer(Options<TPdfFormatInfo>(job));
    if (TResult<> opened = writer.open(); !opened.ok())
        return opened;
    if (TResult<> added = writer.addPage(image, cancelled); !added.ok())
        return added;
    // The PDF writer is only handed the file at this last step.
    return writer.write(file);
}

TResult<> Encode(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
                 const TCancelCheck& cancelled) {
    switch (job.Format) {
    case ifJpg: {
        // The guard lives only for this case's scope, so cancellation is hooked to the vips image
        // just while the encode runs.
        TVipsCancel guard(image.Image, cancelled);
        return file.write(EncodeJpeg(image, Options<TJpgFormatInfo>(job)));
    }
    case ifPng: {
        TVipsCancel guard(image.Image, cancelled);
        WritePng(image, Options<TPngFormatInfo>(job), file.handle());
        return {};
    }
    case ifBmp: {
        TVipsCancel guard(image.Image, cancelled);
        // A picture with a palette goes to the palette BMP encoder; any other goes to ImageMagick.
        return file.write(image.Palette.empty()
                              ? EncodeWithMagick(image, job.Format, job.PFormatInfo)
                              : EncodePaletteBmp(image, Options<TBmpFormatInfo>(job)));
    }
    case ifTiff:
        return Tiff(image, job, file, cancelled);
    case ifGif:
        return Gif(image, job, file, cancelled);
    case ifPdf:
        return Pdf(image, job, file, cancelled);
    default: {
        TVipsCancel guard(image.Image, cancelled);
        // Formats with no case of their own are encoded by ImageMagick with the job's format
        // options as they are.
        return file.write(EncodeWithMagick(image, job.Format, job.PFormatInfo));
    }
    }
}
} // namespace

TResult<> WriteImageFile(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
                         const TCancelCheck& cancelled) {
    try {
        return Encode(image, job, file, cancelled);
    } catch (const std::exception& error) {
        // Any std::exception from an encoder is rewritten as a failure for the source path.
        return TFailure{PictureFailure(error, image.SourcePath)};
    }
}
