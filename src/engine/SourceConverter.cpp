/*
 * Converts one source of a separate-files job into output files, one per frame.
 * ConvertSourceToFiles probes the source, then for each frame loads it, runs the separate-files
 * pipeline and writes it through its own TAtomicFile. The shared writes counter is raised only
 * while a file is being written. The first cancellation or failure ends the source, and the frames
 * already done are dropped from the result.
 */
#include "engine/SourceConverter.h"

#include "core/Utility.h"
#include "engine/Pipeline.h"
#include "imageio/FailureText.h"
#include "imageio/ImageLoader.h"
#include "imageio/ImageWriter.h"

#include <QFileInfo>

namespace {
class TWriting {
public:
    // Counts a write in progress; the destructor lowers the count on every way out of
    // WriteImageFile, exceptions included.
    explicit TWriting(std::atomic<int>& writes) : FWrites(writes) { ++FWrites; }
    ~TWriting() { --FWrites; }
    TWriting(const TWriting&) = delete;
    TWriting& operator=(const TWriting&) = delete;

private:
    std::atomic<int>& FWrites;
};

TResult<> ConvertFrame(const TConvertInfo& job, int index, const TSourceProbe& probe, int frame,
                       const TDecodeLimits& limits, const TCancelCheck& cancelled,
                       std::atomic<int>& writes, const TKoOutputWatermark& watermarks,
                       TAtomicFile& file) {
    TImageContext image;
    image.SourceIndex = index;
    const TResult<> loaded = LoadFrame(job.SrcFiles[index], probe, frame, limits, cancelled, image,
                                       NeededDecodeSize(job, TWriteMode::SeparateFiles));
    if (!loaded.ok())
        return loaded;
    image.Watermarks = &watermarks;
    image.Cancelled = cancelled;
    try {
        RunPipeline(image, job, TWriteMode::SeparateFiles);
    } catch (const std::exception& e) {
        return TFailure{PictureFailure(e, job.SrcFiles[index])};
    }
    // The output is opened only after the pipeline succeeded, so a picture that fails to load or
    // process never opens its file.
    if (TResult<> opened = file.open(); !opened.ok())
        return opened;
    TWriting writing(writes);
    return WriteImageFile(image, job, file, cancelled);
}
} // namespace

TSourceFiles ConvertSourceToFiles(const TConvertInfo& job, int index, const TDecodeLimits& limits,
                                  const TCancelCheck& cancelled, std::atomic<int>& writes,
                                  const TKoOutputWatermark& watermarks) {
    TSourceFiles result;
    const TSourceProbe probe = ProbeSource(job.SrcFiles[index], limits);
    if (!probe.Error.isEmpty()) {
        result.Error = probe.Error;
        return result;
    }
    result.MultiFrame = probe.Kind == TSourceKind::MultiFrame;
    for (int frame = 0; frame < probe.Frames; ++frame) {
        auto file = std::make_unique<TAtomicFile>(job.DesFiles[index]);
        const TResult<> converted =
            ConvertFrame(job, index, probe, frame, limits, cancelled, writes, watermarks, *file);
        // Cancellation is checked after each frame whatever its result, and it wins over an error:
        // neither an error nor a failed file is reported then.
        if (cancelled()) {
            result.Abandoned = true;
            result.Frames.clear();
            return result;
        }
        if (!converted.ok()) {
            result.Error = converted.error();
            // The file of the failed write goes back to the caller; the frames already written are
            // dropped.
            result.FailedWrite = std::move(file);
            result.Frames.clear();
            return result;
        }
        result.Frames.push_back(std::move(file));
    }
    return result;
}

QString FrameTarget(const QString& planned, int frame) {
    // A planned path that is still free is used as it is. Otherwise the frame number goes before
    // the extension, e.g. folder/pic.png for frame 2 gives folder/pic(2).png.
    if (!QFileInfo::exists(planned))
        return planned;
    const QFileInfo info(planned);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return IncludeTrailingSlash(info.path()) + FileNameWithoutExt(planned) +
           QStringLiteral("(%1)").arg(frame) + suffix;
}
