/*
 * Provides three document sinks that collect the pictures of a run into one PDF, multi-page TIFF
 * or animated GIF, and a factory that picks one by the job's format. Each sink reads its format's
 * option record from the job, and falls back to default options when the job holds another record.
 * The caller opens the sink on a TAtomicFile, adds pictures one at a time, reads the count and
 * finishes; convertToDocument calls finish only when count is above zero. The writers report
 * through a flag and a reason text, or through exceptions, and Step and Guarded turn both into a
 * TResult.
 */
#include "engine/UnitDocumentSink.h"

#include "imageio/UnitAtomicFile.h"
#include "imageio/UnitFailureText.h"
#include "imageio/UnitGifWriter.h"
#include "imageio/UnitPdfWriter.h"
#include "imageio/UnitTiffWriter.h"

namespace {
// Returns a copy of the job's record of type T, or a default-constructed T when the variant holds
// another alternative.
template <class T> T Options(const TConvertInfo& job) {
    const T* options = std::get_if<T>(&job.PFormatInfo);
    return options ? *options : T{};
}

// The writer's add returns a reason text that ResultOf turns into the result; an exception becomes
// a failure with the library's message, or the fallback text when that message is empty.
TResult<> Guarded(const std::function<QString()>& add) {
    try {
        return ResultOf(add());
    } catch (const std::exception& e) {
        return TFailure{FailureText(e, QStringLiteral("The picture could not be added"))};
    }
}

// A writer's step that reports through a flag and a reason.
TResult<> Step(const std::function<bool(QString&)>& step) {
    // The writer fills error only when it has something to report; ResultOf pairs the flag with
    // that text.
    QString error;
    const bool ok = step(error);
    return ResultOf(ok, error);
}

class TPdfSink : public TDocumentSink {
public:
    // The PDF writer gets its options at construction; open does not touch the file, and the whole
    // document is written into the file only at finish.
    explicit TPdfSink(const TConvertInfo& job) : FWriter(Options<TPdfFormatInfo>(job)) {}
    TWriteMode mode() const override { return TWriteMode::PdfDocument; }
    TResult<> open(TAtomicFile&) override {
        return Step([&](QString& error) { return FWriter.open(error); });
    }
    TResult<> add(const TImageContext& image, const TCancelCheck& cancelled) override {
        return Guarded([&] { return FWriter.addPage(image, cancelled); });
    }
    int count() const override { return FWriter.pageCount(); }
    TResult<> finish(TAtomicFile& file) override {
        return Step([&](QString& error) { return FWriter.write(file, error); });
    }

private:
    TPdfWriter FWriter;
};

class TTiffSink : public TDocumentSink {
public:
    explicit TTiffSink(const TConvertInfo& job) : FOptions(Options<TTiffFormatInfo>(job)) {}
    TWriteMode mode() const override { return TWriteMode::TiffDocument; }
    // The TIFF writer writes through the file's handle from open onward, so finish only closes it.
    TResult<> open(TAtomicFile& file) override {
        return Step([&](QString& error) { return FWriter.open(file.handle(), error); });
    }
    TResult<> add(const TImageContext& image, const TCancelCheck& cancelled) override {
        return Guarded([&] { return FWriter.addPage(image, FOptions, cancelled); });
    }
    int count() const override { return FWriter.pageCount(); }
    TResult<> finish(TAtomicFile&) override {
        return Step([&](QString& error) { return FWriter.close(error); });
    }

private:
    TTiffFormatInfo FOptions;
    TTiffWriter FWriter;
};

class TGifSink : public TDocumentSink {
public:
    explicit TGifSink(const TConvertInfo& job) : FOptions(Options<TGifFormatInfo>(job)) {}
    TWriteMode mode() const override { return TWriteMode::AnimatedGif; }
    TResult<> open(TAtomicFile& file) override {
        // The GIF writer is given the file itself at open and writes frames as they are added;
        // finish closes it.
        return Step([&](QString& error) { return FWriter.open(file, true, error); });
    }
    TResult<> add(const TImageContext& image, const TCancelCheck& cancelled) override {
        return Guarded([&] { return FWriter.addFrame(image, FOptions, cancelled); });
    }
    int count() const override { return FWriter.frameCount(); }
    TResult<> finish(TAtomicFile&) override {
        return Step([&](QString& error) { return FWriter.close(error); });
    }

private:
    TGifFormatInfo FOptions;
    TGifWriter FWriter;
};
} // namespace

// Returns null for every format other than PDF, TIFF and GIF; the document converters set one of
// these three formats before they call this.
std::unique_ptr<TDocumentSink> MakeDocumentSink(const TConvertInfo& job) {
    switch (job.Format) {
    case ifPdf:
        return std::make_unique<TPdfSink>(job);
    case ifTiff:
        return std::make_unique<TTiffSink>(job);
    case ifGif:
        return std::make_unique<TGifSink>(job);
    default:
        return nullptr;
    }
}
