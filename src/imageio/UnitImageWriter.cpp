/*
 * Encodes one picture into an already open atomic file, picking the encoder by the job's format.
 * Any std::exception is caught, so every failure comes back as text, and an empty text means
 * success. Formats written through a writer object follow its open, add and close steps, while the
 * others are encoded to bytes and written at once. Where an encoder runs on the vips pipeline, a
 * TVipsCancel guard lives for the whole encode, so a cancel stops it at its next tile.
 */
#include "imageio/UnitImageWriter.h"

#include "imageio/UnitAtomicFile.h"
#include "imageio/UnitBmpWriter.h"
#include "imageio/UnitFailureText.h"
#include "imageio/UnitGifWriter.h"
#include "imageio/UnitJpegWriter.h"
#include "imageio/UnitMagickWriter.h"
#include "imageio/UnitPdfWriter.h"
#include "imageio/UnitPngWriter.h"
#include "imageio/UnitTiffWriter.h"
#include "imageio/UnitVipsCancel.h"

#include <stdexcept>

namespace {
// Gives the job's format options when the variant holds T, and T's defaults otherwise, so a job
// carrying another format's options still encodes.
template <class T> T Options(const TConvertInfo& job) {
    const T* options = std::get_if<T>(&job.PFormatInfo);
    return options ? *options : T{};
}

// Gives the write's error text, which is empty when every byte went in.
QString Bytes(const QByteArray& data, TAtomicFile& file) {
    QString error;
    file.write(data, error);
    return error;
}

QString Tiff(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
             const TCancelCheck& cancelled) {
    TTiffWriter writer;
    QString error;
    if (!writer.open(file.handle(), error))
        return error;
    error = writer.addPage(image, Options<TTiffFormatInfo>(job), cancelled);
    // close runs only after the page succeeded, so a page error is never overwritten; close puts
    // its own error into the same text.
    if (error.isEmpty())
        writer.close(error);
    return error;
}

QString Gif(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
            const TCancelCheck& cancelled) {
    TGifWriter writer;
    QString error;
    if (!writer.open(file, false, error))
        return error;
    error = writer.addFrame(image, Options<TGifFormatInfo>(job), cancelled);
    if (error.isEmpty())
        writer.close(error);
    return error;
}

QString Pdf(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
            const TCancelCheck& cancelled) {
    TPdfWriter writer(Options<TPdfFormatInfo>(job));
    QString error;
    if (!writer.open(error))
        return error;
    error = writer.addPage(image, cancelled);
    if (error.isEmpty())
        writer.write(file, error);
    return error;
}

QString Encode(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
               const TCancelCheck& cancelled) {
    switch (job.Format) {
    case ifJpg: {
        TVipsCancel guard(image.Image, cancelled);
        return Bytes(EncodeJpeg(image, Options<TJpgFormatInfo>(job)), file);
    }
    case ifPng: {
        TVipsCancel guard(image.Image, cancelled);
        WritePng(image, Options<TPngFormatInfo>(job), file.handle());
        return {};
    }
    case ifBmp: {
        TVipsCancel guard(image.Image, cancelled);
        // A picture with a palette goes to the palette BMP encoder, and one without a palette goes
        // to the fallback encoder.
        return Bytes(image.Palette.empty() ? EncodeWithMagick(image, job.Format, job.PFormatInfo)
                                           : EncodePaletteBmp(image, Options<TBmpFormatInfo>(job)),
                     file);
    }
    case ifTiff:
        return Tiff(image, job, file, cancelled);
    case ifGif:
        return Gif(image, job, file, cancelled);
    case ifPdf:
        return Pdf(image, job, file, cancelled);
    default: {
        TVipsCancel guard(image.Image, cancelled);
        return Bytes(EncodeWithMagick(image, job.Format, job.PFormatInfo), file);
    }
    }
}
} // namespace

QString WriteImageFile(const TImageContext& image, const TConvertInfo& job, TAtomicFile& file,
                       const TCancelCheck& cancelled) {
    try {
        return Encode(image, job, file, cancelled);
    } catch (const std::exception& error) {
        return FailureText(error, QStringLiteral("The picture could not be encoded"));
    }
}
