/*
 * Builds the output document for PDF, TIFF and animated GIF by adapting each format's writer to
 * the TDocumentSink calls. The calls go in the order open, add once per page, then finish. Each
 * sink copies its format's options from the job. The PDF writer is opened without the file and is
 * handed the file only in finish. The TIFF and GIF writers are opened on the file itself, and
 * their finish only closes them. An exception thrown while adding a page becomes that page's
 * failure.
 */
#include "engine/DocumentSink.h"

#include "imageio/AtomicFile.h"
#include "imageio/FailureText.h"
#include "imageio/GifWriter.h"
#include "imageio/PdfWriter.h"
#include "imageio/TiffWriter.h"

namespace {
// Returns a copy of the job's options when they hold alternative T; any other alternative, such as
// GIF options on a PDF job, gives a default-constructed T.
template <class T> T Options(const TConvertInfo& job) {
    const T* options = std::get_if<T>(&job.PFormatInfo);
    return options ? *options : T{};
}

// A page's exception, from the imaging or document library, is the page's failure.
TResult<> Guarded(const TImageContext& image, const std::function<TResult<>()>& add) {
    // Catching here makes a throwing page a returned failure like any other, and the message
    // carries the page's source path.
    try {
        return add();
    } catch (const std::exception& e) {
        return TFailure{PictureFailure(e, image.SourcePath)};
    }
}

class TPdfSink : public TDocumentSink {
public:
    explicit TPdfSink(const TConvertInfo& job) : FWriter(Options<TPdfFormatInfo>(job)) {}
    TWriteMode mode() const override { return TWriteMode::PdfDocument; }
    // The file is not needed until finish, where the writer writes the whole document into it.
    TResult<> open(TAtomicFile&) override { return FWriter.open(); }
    TResult<> add(const TImageContext& image, const TCancelCheck& cancelled) override {
        return Guarded(image, [&] { return FWriter.addPage(image, cancelled); });
    }
    int count() const override { return FWriter.pageCount(); }
    TResult<> finish(TAtomicFile& file) override { return FWriter.write(file); }

private:
    TPdfWriter FWriter;
};

class TTiffSink : public TDocumentSink {
public:
    explicit TTiffSink(const TConvertInfo& job) : FOptions(Options<TTiffFormatInfo>(job)) {}
    TWriteMode mode() const override { return TWriteMode::TiffDocument; }
    // The writer uses the atomic file's handle, so the file must already be open when the sink
    // opens.
    TResult<> open(TAtomicFile& file) override { return FWriter.open(file.handle()); }
    TResult<> add(const TImageContext& image, const TCancelCheck& cancelled) override {
        return Guarded(image, [&] { return FWriter.addPage(image, FOptions, cancelled); });
    }
    int count() const override { return FWriter.pageCount(); }
    TResult<> finish(TAtomicFile&) override { return FWriter.close(); }

private:
    TTiffFormatInfo FOptions;
    TTiffWriter FWriter;
};

class TGifSink : public TDocumentSink {
public:
    explicit TGifSink(const TConvertInfo& job) : FOptions(Options<TGifFormatInfo>(job)) {}
    TWriteMode mode() const override { return TWriteMode::AnimatedGif; }
    TResult<> open(TAtomicFile& file) override {
        FWriter.open(file, true);
        return {};
    }
    TResult<> add(const TImageContext& image, const TCancelCheck& cancelled) override {
        return Guarded(image, [&] { return FWriter.addFrame(image, FOptions, cancelled); });
    }
    int count() const override { return FWriter.frameCount(); }
    TResult<> finish(TAtomicFile&) override { return FWriter.close(); }

private:
    TGifFormatInfo FOptions;
    TGifWriter FWriter;
};
} // namespace

std::unique_ptr<TDocumentSink> MakeDocumentSink(const TConvertInfo& job) {
    switch (job.Format) {
    case ifPdf:
        return std::make_unique<TPdfSink>(job);
    case ifTiff:
        return std::make_unique<TTiffSink>(job);
    case ifGif:
        return std::make_unique<TGifSink>(job);
    // Any other format gets no sink, which the caller takes as nothing to write.
    default:
        return nullptr;
    }
}
