/*
 * Runs a conversion on the sources that still exist, asking the user once when some have gone.
 * ConvertImages drops the missing sources from the start, then sends the job down one of two
 * paths. For separate files, sources are converted on a pool of workers and their results are
 * committed on the calling thread, with at most one question for sources that vanish. A
 * destination failure stops the whole run. For one document, each source's frames are run through
 * the pipeline and added one by one to a sink, and the document is committed only when it has
 * pages. Both paths drive the host's progress, poll cancellation, and set libvips' thread count
 * for their pattern of work. FWrites counts the encodes in progress.
 */
#include "engine/UnitTImageManager.h"

#include "core/UnitUtility.h"
#include "engine/UnitDocumentSink.h"
#include "engine/UnitEngineTexts.h"
#include "engine/UnitNameConflict.h"
#include "engine/UnitOrderedPool.h"
#include "engine/UnitPipeline.h"
#include "engine/UnitSourceConverter.h"
#include "engine/UnitWatermarkRun.h"
#include "imageio/UnitAtomicFile.h"
#include "imageio/UnitFailureText.h"
#include "imageio/UnitImageLoader.h"

#include <QFileInfo>
#include <QThread>

#include <vips/vips8>

namespace {
bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

// Pairs a result with its source index, so a commit can find the planned name.
struct TConverted {
    int Index;
    TSourceFiles Files;
};
} // namespace

// The in-order bookkeeping of a separate-files run.
struct TKoImageManager::TSeparateRun {
    IKoHost& Host;
    const TConvertInfo& Job;
    // Starts with nothing converted against the job's image count.
    TConvertReturnInfo Result;
    // No later result is taken: the user cancelled, or the destination cannot take more.
    bool Stopped = false;

    // Puts one converted source in place and counts it, unless the run was stopped.
    void commit(TConverted converted) {
        if (Stopped)
            return;
        // The progress step comes before the cancel check, so each result taken counts toward the
        // bar.
        Host.progressStep(1);
        if (Host.isCancelled() || converted.Files.Abandoned) {
            Stopped = true;
            return;
        }
        const QString& source = Job.SrcFiles[converted.Index];
        // A failed write on a full or failing destination stops the run before the source's own
        // error is reported.
        if (converted.Files.FailedWrite && converted.Files.FailedWrite->destinationFailed()) {
            stop(Job.DesFiles[converted.Index], converted.Files.Error);
            return;
        }
        if (!converted.Files.Error.isEmpty()) {
            Host.report(TMsgIcon::Error, EngineText::CannotConvert(source, converted.Files.Error));
            return;
        }
        bool written = true;
        // Each frame is placed before && is checked, so a failed frame does not keep later frames
        // from being tried; the source counts as converted only if every frame was placed.
        for (size_t frame = 0; frame < converted.Files.Frames.size() && !Stopped; ++frame)
            written = place(*converted.Files.Frames[frame], converted, static_cast<int>(frame)) &&
                      written;
        if (written && !Stopped)
            ++Result.Converted;
    }

    bool place(TAtomicFile& file, const TConverted& converted, int frame) {
        const QString& planned = Job.DesFiles[converted.Index];
        // Only a multi-frame source uses FrameTarget; a single frame goes to the planned name as
        // it stands.
        const QString target = converted.Files.MultiFrame ? FrameTarget(planned, frame) : planned;
        QString error;
        if (file.commitAs(target, error))
            return true;
        if (file.destinationFailed())
            stop(target, error);
        else
            Host.report(TMsgIcon::Error, EngineText::CannotWrite(target, error));
        return false;
    }

    // One message for the whole run: every later file would fail the same way.
    void stop(const QString& target, const QString& error) {
        Host.report(TMsgIcon::Error,
                    EngineText::DestinationFailed(QFileInfo(target).absolutePath(), error));
        Stopped = true;
    }
};

TKoImageManager::TKoImageManager(IKoHost& host) : FHost(host) {}

// A positive FWorkers overrides the core count; otherwise there is one worker per core, and at
// least one.
int TKoImageManager::workerCount() const {
    return FWorkers > 0 ? FWorkers : std::max(1, QThread::idealThreadCount());
}

QImage TKoImageManager::ReadWatermarkPicture(const QString& path) const {
    return LoadWatermarkPicture(path, FLimits, {});
}

TConvertReturnInfo TKoImageManager::ConvertImages(const TConvertInfo& info) {
    // The job is copied, so dropping missing sources and their names leaves the caller's info
    // intact.
    TConvertInfo job = info;
    job.SrcFiles = FilterExistingSources(info.SrcFiles, job.DesFiles);
    KeepWatermarkTexts(job, info.SrcFiles);
    if (job.SrcFiles.isEmpty())
        return {};
    return job.InOneDoc ? ConvertInOneDocument(job) : ConvertToSeparateFiles(job);
}

// Keeps names aligned with the kept sources: with sources A, B, C, where B is missing, and names
// a, b, c, a Yes leaves A, C and a, c. A No clears names and returns nothing, which ends the run.
QStringList TKoImageManager::FilterExistingSources(const QStringList& sources, QStringList& names) {
    QStringList kept;
    QStringList keptNames;
    bool asked = false;
    for (int i = 0; i < sources.size(); ++i) {
        if (Exists(sources[i])) {
            kept << sources[i];
            if (i < names.size())
                keptNames << names[i];
            continue;
        }
        // Only the first missing source asks; once asked is set, later missing sources are dropped
        // without a question.
        if (!asked && FHost.ask(TMsgIcon::Error, EngineText::SourceMissingAtStart(),
                                TMsgButtons::YesNo) != TMsgAnswer::Yes) {
            names.clear();
            return {};
        }
        asked = true;
    }
    names = keptNames;
    return kept;
}

// Answering Yes sets skipMissing, so every later vanished source in the same run is skipped
// without asking.
TKoImageManager::TMissing TKoImageManager::checkSource(const QString& path, bool& skipMissing) {
    if (Exists(path))
        return TMissing::Convert;
    if (skipMissing)
        return TMissing::Skip;
    if (FHost.ask(TMsgIcon::Warning, EngineText::SourceVanished(), TMsgButtons::YesNo) !=
        TMsgAnswer::Yes)
        return TMissing::Stop;
    skipMissing = true;
    return TMissing::Skip;
}

TConvertReturnInfo TKoImageManager::ConvertToSeparateFiles(const TConvertInfo& job) {
    if (job.DesFiles.isEmpty())
        return {};
    TSeparateRun run{FHost, job, {0, job.ImageCount}};
    const int workers = workerCount();
    // Files run side by side; each gets its share of the cores inside vips.
    vips_concurrency_set(std::max(1, QThread::idealThreadCount() / workers));
    FHost.progressStart(static_cast<int>(job.DesFiles.size()), EngineText::Converting());
    {
        const TCancelCheck cancel = [this] { return cancelled(); };
        const TWatermarkRun watermarks(FOutputWatermark, job, FLimits, cancel);
        TOrderedPool<TConverted> pool(workers);
        bool skipMissing = false;
        for (int i = 0; i < job.DesFiles.size() && i < job.SrcFiles.size(); ++i) {
            // Entries whose planned name is SkipEntry are passed over without a check or a worker.
            if (job.DesFiles[i] == QLatin1String(SkipEntry))
                continue;
            const TMissing missing = checkSource(job.SrcFiles[i], skipMissing);
            if (missing == TMissing::Stop)
                break;
            if (missing == TMissing::Skip)
                continue;
            // While every worker is busy, results are committed until a slot frees, so at most
            // `workers` sources are in flight.
            while (pool.full() && !run.Stopped)
                run.commit(pool.takeNext());
            if (run.Stopped || cancelled())
                break;
            // The task captures the job by reference, which stays valid because the pool is
            // drained before this function returns.
            pool.submit([&job, i, this, cancel] {
                return TConverted{
                    i, ConvertSourceToFiles(job, i, FLimits, cancel, FWrites, FOutputWatermark)};
            });
        }
        // Tasks already running after a stop are still waited for; commit ignores their results.
        while (!pool.empty())
            run.commit(pool.takeNext());
    }
    FHost.progressFinish();
    return run.Result;
}

TConvertReturnInfo TKoImageManager::ConvertInOneDocument(const TConvertInfo& job) {
    // An empty name is refused before any file is touched.
    if (job.EdtName.isEmpty()) {
        FHost.ask(TMsgIcon::Warning, EngineText::EmptyDocumentName(), TMsgButtons::Ok);
        return {};
    }
    switch (job.Format) {
    case ifPdf:
        return ConvertToPdfDocument(job);
    case ifTiff:
        return ConvertToTiffDocument(job);
    case ifGif:
        return ConvertToAnimatedGif(job);
    default:
        return {};
    }
}

TConvertReturnInfo TKoImageManager::ConvertToPdfDocument(const TConvertInfo& job) {
    TConvertInfo pdf = job;
    pdf.Format = ifPdf;
    // The format is forced before the sink is made, so MakeDocumentSink returns a PDF sink here.
    return convertToDocument(pdf, *MakeDocumentSink(pdf));
}

TConvertReturnInfo TKoImageManager::ConvertToTiffDocument(const TConvertInfo& job) {
    TConvertInfo tiff = job;
    tiff.Format = ifTiff;
    return convertToDocument(tiff, *MakeDocumentSink(tiff));
}

TConvertReturnInfo TKoImageManager::ConvertToAnimatedGif(const TConvertInfo& job) {
    TConvertInfo gif = job;
    gif.Format = ifGif;
    return convertToDocument(gif, *MakeDocumentSink(gif));
}

// The document's path, settled with the user when a file of that name exists; empty when
// nothing is to be written.
QString TKoImageManager::documentTarget(const TConvertInfo& job, const QString& ext) {
    // The target is the folder, the document name and the extension.
    const QString folder = IncludeTrailingSlash(job.DesFolder);
    const QString target = folder + job.EdtName + ext;
    if (!Exists(target))
        return target;
    const TSameNameReply reply = FHost.askSameName(EngineText::FileExists(), target, false);
    // Any answer other than Rename or Overwrite means nothing is written.
    if (reply.Answer != TSameNameAnswer::Rename && reply.Answer != TSameNameAnswer::Overwrite)
        return {};
    QString name = job.EdtName;
    const QString resolved =
        ResolveNameConflict(FHost, false, reply.Answer, name, {}, ext, job.DesFolder);
    // A conflict resolved to SkipEntry yields an empty path, as a declined question does.
    return resolved == QLatin1String(SkipEntry) ? QString() : resolved;
}

bool TKoImageManager::appendSource(const TConvertInfo& job, int index, TDocumentSink& sink) {
    const QString& source = job.SrcFiles[index];
    const TCancelCheck cancel = [this] { return cancelled(); };
    // Probes the source first; a probe error skips the frame loop and goes straight to reporting.
    const TSourceProbe probe = ProbeSource(source, FLimits);
    QString error = probe.Error;
    // Frames are added in order and the loop stops at the first error or at a cancel.
    for (int frame = 0; error.isEmpty() && frame < probe.Frames && !cancelled(); ++frame) {
        TImageContext image;
        image.SourceIndex = index;
        error = LoadFrame(source, probe, frame, FLimits, cancel, image,
                          NeededDecodeSize(job, sink.mode()));
        if (!error.isEmpty())
            break;
        image.Watermarks = &FOutputWatermark;
        image.Cancelled = cancel;
        // FWrites is raised and lowered around the pipeline and the add; exceptions are caught
        // inside, so the decrement always runs.
        ++FWrites;
        try {
            RunPipeline(image, job, sink.mode());
            error = sink.add(image, cancel);
        } catch (const std::exception& e) {
            error = FailureText(e, QStringLiteral("The picture could not be processed"));
        }
        --FWrites;
    }
    // A cancel counts as success here, so a cancelled source is neither reported nor marks the
    // document incomplete.
    if (error.isEmpty() || cancelled())
        return true;
    FHost.report(TMsgIcon::Error, EngineText::CannotConvert(source, error));
    return false;
}

TConvertReturnInfo TKoImageManager::convertToDocument(const TConvertInfo& job,
                                                      TDocumentSink& sink) {
    const QString target = documentTarget(job, QLatin1Char('.') + GetFormatExt(job.Format));
    if (target.isEmpty())
        return {};
    // One document is the whole total, so Converted ends as 0 or 1.
    TConvertReturnInfo result{0, 1};
    // Pictures are added one at a time, so libvips may use every core for each.
    vips_concurrency_set(std::max(1, QThread::idealThreadCount()));
    FHost.progressStart(static_cast<int>(job.SrcFiles.size()), EngineText::Converting());
    const TWatermarkRun watermarks(FOutputWatermark, job, FLimits, [this] { return cancelled(); });
    TAtomicFile file(target);
    QString error;
    // When the file or the sink cannot be opened, the failure is reported and a result with
    // nothing converted is returned.
    if (!file.open(error) || !sink.open(file, error)) {
        FHost.report(TMsgIcon::Error, EngineText::CannotWrite(target, error));
        FHost.progressFinish();
        return result;
    }
    bool skipMissing = false;
    // The user declined to skip a missing source, or a picture could not be added.
    bool incomplete = false;
    for (int i = 0; i < job.SrcFiles.size(); ++i) {
        const TMissing missing = checkSource(job.SrcFiles[i], skipMissing);
        if (missing == TMissing::Stop) {
            incomplete = true;
            break;
        }
        // A source that cannot be added leaves the document incomplete, but the remaining sources
        // are still added.
        if (missing == TMissing::Convert && !appendSource(job, i, sink))
            incomplete = true;
        FHost.progressStep(1);
        if (cancelled())
            break;
    }
    // The pages written so far stay, also after a cancel; a document without one is not made.
    if (sink.count() > 0) {
        // Converted becomes 1 only when every source went in; a document with some pages still
        // gets written but counts 0.
        if (sink.finish(file, error) && file.commit(error))
            result.Converted = incomplete ? 0 : 1;
        else
            FHost.report(TMsgIcon::Error, EngineText::CannotWrite(target, error));
    }
    // After a cancel the total is 0, whether or not a partial document was written.
    if (cancelled())
        result.Total = 0;
    FHost.progressFinish();
    return result;
}
