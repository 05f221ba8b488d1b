/*
 * Drives a conversion run: sources that no longer exist are dropped, then every source is either
 * converted to its own files or appended as pages to one document. For separate files,
 * TOrderedPool runs conversions on worker threads while the calling thread takes the results back
 * in submission order and TSeparateRun places each one's files under their target names, reports
 * failures and counts successes. For one document, the sources are decoded frame by frame on the
 * calling thread, run through the pipeline and added to a TDocumentSink over a TAtomicFile that is
 * committed only after the sink finishes. A fault of the destination folder stops either run with
 * a single message, and a cancel from the host ends further work.
 */
#include "engine/ImageManager.h"

#include "core/Utility.h"
#include "engine/DocumentSink.h"
#include "engine/EngineTexts.h"
#include "engine/NameConflict.h"
#include "engine/OrderedPool.h"
#include "engine/Pipeline.h"
#include "engine/SourceConverter.h"
#include "engine/WatermarkRun.h"
#include "imageio/AtomicFile.h"
#include "imageio/FailureText.h"
#include "imageio/ImageLoader.h"
#include "imageio/ImagingInit.h"
#include "imageio/TemporaryName.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <vips/vips8>

namespace {
bool Exists(const QString& path) {
    return QFileInfo::exists(path);
}

// One worker's result: the index of its source in the job's lists, the files it made but has not
// yet placed, and the time the conversion took.
struct TConverted {
    int Index;
    TSourceFiles Files;
    double Seconds;
};

// Written puts the output at its target; Left discards it because the name was taken and taken
// names are skipped; Failed means placing raised an error that has already been reported.
enum class TPlaced { Written, Left, Failed };

// Puts the file in place over whatever the target holds.
TResult<TPlaced> PlaceOver(TAtomicFile& file, const QString& target) {
    // The commit error is passed on unchanged so that the caller can still ask the file for a
    // destination fault.
    if (TResult<> committed = file.commitAs(target); !committed.ok())
        return TFailure{committed.error()};
    return TPlaced::Written;
}

// Enough for every name of a folder that many processes fill at once.
constexpr int MaxNameAttempts = 10000;

// Converts nanoseconds to seconds, so 1 500 000 000 ns gives 1.5.
double SecondsSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Opens the document's file, then its sink.
TResult<> OpenDocument(TAtomicFile& file, TDocumentSink& sink) {
    // The file is opened first because the TIFF and GIF sinks open their writers on it.
    if (TResult<> opened = file.open(); !opened.ok())
        return opened;
    return sink.open(file);
}

// Temporary files that killed runs left in the folders about to be written go first: once per
// folder and run, before its first file.
void SweepFolders(const QStringList& targets) {
    // A set, so several targets in one folder sweep it only once; SkipEntry targets are never
    // written and name no folder.
    QSet<QString> folders;
    for (const QString& target : targets) {
        if (target != QLatin1String(SkipEntry))
            folders.insert(QFileInfo(target).absolutePath());
    }
    for (const QString& folder : folders)
        SweepTemporaryFiles(folder);
}

// Completes the document, then puts its file in place.
TResult<> FinishDocument(TDocumentSink& sink, TAtomicFile& file) {
    // The commit comes only after a successful finish, so a document the sink could not complete
    // is never put at the target.
    if (TResult<> finished = sink.finish(file); !finished.ok())
        return finished;
    return file.commit();
}
} // namespace

// The in-order bookkeeping of a separate-files run.
struct TKoImageManager::TSeparateRun {
    IKoHost& Host;
    const TConvertInfo& Job;
    // How a target name that is already taken is handled: Overwrite replaces it, Skip leaves the
    // output out, and anything else looks for a free name.
    TTakenName Taken;
    const TSourceOutcomeSink& Finished;
    // Converted starts at 0 and grows only for sources whose every frame was written.
    TConvertReturnInfo Result;
    // No later result is taken: the user cancelled, or the destination cannot take more.
    // Read by the conversions in progress, which give up once it is set.
    std::atomic<bool> Stopped{false};

    // Puts one converted source in place and counts it, unless the run was stopped.
    void commit(TConverted converted) {
        // After a stop, later results are dropped without advancing progress or producing an
        // outcome.
        if (Stopped)
            return;
        Host.progressStep(1);
        // A cancel, or a conversion that gave up, ends the run here, and this source gets no
        // outcome.
        if (Host.isCancelled() || converted.Files.Abandoned) {
            Stopped = true;
            return;
        }
        const QString& source = Job.SrcFiles[converted.Index];
        // The outcome starts as Failed with the conversion's error; only placeAll can raise it to
        // Written or Skipped.
        TSourceOutcome outcome{
            source, TSourceStatus::Failed, {}, converted.Files.Error, converted.Seconds};
        // A write that already failed for the folder's sake during conversion stops the whole run
        // instead of being reported as this source's own error.
        const TDestinationFault fault = converted.Files.FailedWrite
                                            ? converted.Files.FailedWrite->destinationFault()
                                            : TDestinationFault::None;
        if (fault != TDestinationFault::None)
            stop(Job.DesFiles[converted.Index], fault, outcome);
        else if (!converted.Files.Error.isEmpty())
            Host.report(TMsgIcon::Error, EngineText::CannotConvert(source, converted.Files.Error));
        else
            placeAll(converted, outcome);
        if (Finished)
            Finished(outcome);
    }

    void placeAll(const TConverted& converted, TSourceOutcome& outcome) {
        bool failed = false;
        bool left = false;
        // The loop checks Stopped so that after a destination fault the remaining frames are not
        // placed.
        for (size_t frame = 0; frame < converted.Files.Frames.size() && !Stopped; ++frame) {
            const TPlaced placed =
                place(*converted.Files.Frames[frame], converted, static_cast<int>(frame), outcome);
            failed = failed || placed == TPlaced::Failed;
            left = left || placed == TPlaced::Left;
        }
        // One failed frame keeps the source Failed. With two frames where one is Written and one
        // is Left, the source becomes Skipped and is not counted.
        if (failed || Stopped)
            return;
        outcome.Status = left ? TSourceStatus::Skipped : TSourceStatus::Written;
        if (!left)
            ++Result.Converted;
    }

    TPlaced place(TAtomicFile& file, const TConverted& converted, int frame,
                  TSourceOutcome& outcome) {
        const QString& planned = Job.DesFiles[converted.Index];
        // Each frame of a multi-frame source gets its own target from FrameTarget; a single-frame
        // source uses the planned name.
        QString target = converted.Files.MultiFrame ? FrameTarget(planned, frame) : planned;
        const TResult<TPlaced> placed =
            Taken == TTakenName::Overwrite ? PlaceOver(file, target) : placeNew(file, target);
        if (!placed.ok()) {
            fail(file, target, placed.error(), outcome);
            return TPlaced::Failed;
        }
        // A Left output adds no target, and its reason names the file that was already there.
        if (placed.value() == TPlaced::Written)
            outcome.Outputs << target;
        else
            outcome.Reason = EngineText::FileExists() + QStringLiteral(": ") + target;
        return placed.value();
    }

    // Never replaces a file: a name taken meanwhile, by another process writing into the
    // same folder, is followed by the next free one, or the output is left out.
    TResult<TPlaced> placeNew(TAtomicFile& file, QString& target) {
        // Folder, extension and stem are split once, so every retry builds a new name beside the
        // planned one.
        const QFileInfo info(target);
        const QString folder = IncludeTrailingSlash(info.path());
        const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
        const QString stem = info.completeBaseName();
        for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
            // An error such as a full folder returns at once; a taken name falls through to Skip
            // handling or a retry.
            const TResult<TNewName> placed = file.commitNewAs(target);
            if (!placed.ok())
                return TFailure{placed.error()};
            if (placed.value() == TNewName::Placed)
                return TPlaced::Written;
            // In Skip mode the first taken name ends the attempt and the unplaced file is
            // discarded.
            if (Taken == TTakenName::Skip) {
                file.discard();
                return TPlaced::Left;
            }
            // The next candidate comes from MakeUniqueName with the same folder, stem and
            // extension and the job's planned targets, and target is updated so that the caller
            // reports the name actually used.
            target = folder + MakeUniqueName(folder, ext, stem, 1, Job.DesFiles) + ext;
        }
        // After MaxNameAttempts taken names the file is discarded and the frame counts as failed.
        file.discard();
        return TFailure{QStringLiteral("No free name was found")};
    }

    void fail(const TAtomicFile& file, const QString& target, const QString& error,
              TSourceOutcome& outcome) {
        outcome.Reason = error;
        // A destination fault turns this file's failure into a stop of the run; otherwise only
        // this target is reported and later sources go on.
        if (const TDestinationFault fault = file.destinationFault();
            fault != TDestinationFault::None)
            stop(target, fault, outcome);
        else
            Host.report(TMsgIcon::Error, EngineText::CannotWrite(target, error));
    }

    // One message for the whole run: every later file would fail the same way.
    void stop(const QString& target, TDestinationFault fault, TSourceOutcome& outcome) {
        // The fault's text replaces the write error as the source's reason.
        outcome.Reason = DestinationFaultText(fault);
        Host.report(TMsgIcon::Error, EngineText::DestinationFailed(QFileInfo(target).absolutePath(),
                                                                   outcome.Reason));
        // Stopped also makes the workers' cancel check true, so conversions still in progress give
        // up.
        Stopped = true;
    }
};

TKoImageManager::TKoImageManager(IKoHost& host) : FHost(host) {}

int TKoImageManager::workerCount() const {
    // Zero or less means one worker per ideal thread count, and never fewer than 1.
    return FWorkers > 0 ? FWorkers : std::max(1, QThread::idealThreadCount());
}

QImage TKoImageManager::ReadWatermarkPicture(const QString& path) const {
    const TResult<QImage> picture = LoadWatermarkPicture(path, FLimits, {});
    // A picture that fails to load gives a null QImage instead of an error.
    return picture.ok() ? picture.value() : QImage();
}

TConvertReturnInfo TKoImageManager::ConvertImages(const TConvertInfo& info) {
    // Cleared first, so a separate-files run or a document that is not made does not show an
    // earlier run's document.
    FDocument.clear();
    TConvertInfo job = info;
    // Missing sources are dropped together with their planned names so that the two lists keep the
    // same indexes.
    job.SrcFiles = FilterExistingSources(info.SrcFiles, job.DesFiles);
    KeepWatermarkTexts(job, info.SrcFiles);
    if (job.SrcFiles.isEmpty())
        return {};
    return job.InOneDoc ? ConvertInOneDocument(job) : ConvertToSeparateFiles(job);
}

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
        // The user is asked only at the first missing source: No empties both lists and ends the
        // run, while Yes drops that source and every later missing one without asking again.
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

TKoImageManager::TMissing TKoImageManager::checkSource(const QString& path, bool& skipMissing) {
    if (Exists(path))
        return TMissing::Convert;
    if (skipMissing)
        return TMissing::Skip;
    // skipMissing outlives this call, so after one Yes any later vanished source is skipped
    // without a question; No stops the run.
    if (FHost.ask(TMsgIcon::Warning, EngineText::SourceVanished(), TMsgButtons::YesNo) !=
        TMsgAnswer::Yes)
        return TMissing::Stop;
    skipMissing = true;
    return TMissing::Skip;
}

TConvertReturnInfo TKoImageManager::ConvertToSeparateFiles(const TConvertInfo& job) {
    if (job.DesFiles.isEmpty())
        return {};
    SweepFolders(job.DesFiles);
    // Result starts with 0 converted out of job.ImageCount.
    TSeparateRun run{FHost, job, FTakenName, FOutcomes, {0, job.ImageCount}};
    const int workers = workerCount();
    // Files run side by side; each gets its share of the cores inside vips.
    ShareImagingThreads(workers);
    FHost.progressStart(static_cast<int>(job.DesFiles.size()), EngineText::Converting());
    {
        // Workers see the run's stop as a cancel, so a destination fault also ends conversions in
        // progress.
        const TCancelCheck cancel = [this, &run] { return cancelled() || run.Stopped; };
        // Scoped to this block, which ends only after the pool has been drained below.
        const TWatermarkRun watermarks(FOutputWatermark, job, FLimits, cancel, FHost);
        TOrderedPool<TConverted> pool(workers);
        bool skipMissing = false;
        // Both lists bound the loop because the planned names need not be as long as the filtered
        // sources.
        for (int i = 0; i < job.DesFiles.size() && i < job.SrcFiles.size(); ++i) {
            if (job.DesFiles[i] == QLatin1String(SkipEntry))
                continue;
            const TMissing missing = checkSource(job.SrcFiles[i], skipMissing);
            if (missing == TMissing::Stop)
                break;
            if (missing == TMissing::Skip)
                continue;
            // With every worker busy, finished results are committed in submission order before a
            // new task starts, which limits how many converted sources wait unplaced.
            while (pool.full() && !run.Stopped)
                run.commit(pool.takeNext());
            if (run.Stopped || cancelled())
                break;
            // The task captures job and this by reference, which is valid because the pool is
            // drained before the block ends.
            pool.submit([&job, i, this, cancel] {
                QElapsedTimer timer;
                timer.start();
                TSourceFiles files =
                    ConvertSourceToFiles(job, i, FLimits, cancel, FWrites, FOutputWatermark);
                return TConverted{i, std::move(files), SecondsSince(timer)};
            });
        }
        // Draining commits the remaining results in order; after a stop, commit only drops them.
        while (!pool.empty())
            run.commit(pool.takeNext());
    }
    FHost.progressFinish();
    return run.Result;
}

TConvertReturnInfo TKoImageManager::ConvertInOneDocument(const TConvertInfo& job) {
    // Nothing is converted without a document name.
    if (job.EdtName.isEmpty()) {
        FHost.ask(TMsgIcon::Warning, EngineText::EmptyDocumentName(), TMsgButtons::Ok);
        return {};
    }
    // Only PDF, TIFF and GIF make a document; other formats write nothing.
    const std::unique_ptr<TDocumentSink> sink = MakeDocumentSink(job);
    return sink ? convertToDocument(job, *sink) : TConvertReturnInfo{};
}

// The document's path, settled with the user when a file of that name exists; empty when
// nothing is to be written.
QString TKoImageManager::documentTarget(const TConvertInfo& job, const QString& ext) {
    const QString folder = IncludeTrailingSlash(job.DesFolder);
    const QString target = folder + job.EdtName + ext;
    if (!Exists(target))
        return target;
    const TSameNameReply reply = FHost.askSameName(EngineText::FileExists(), target, false);
    // Only Rename or Overwrite go on; any other answer writes no document.
    if (reply.Answer != TSameNameAnswer::Rename && reply.Answer != TSameNameAnswer::Overwrite)
        return {};
    QString name = job.EdtName;
    const QString resolved =
        ResolveNameConflict(FHost, false, reply.Answer, name, {}, ext, job.DesFolder);
    // The conflict can still be resolved as SkipEntry, which also means nothing is written.
    return resolved == QLatin1String(SkipEntry) ? QString() : resolved;
}

TSourceOutcome TKoImageManager::appendSource(const TConvertInfo& job, int index,
                                             TDocumentSink& sink) {
    const QString& source = job.SrcFiles[index];
    QElapsedTimer timer;
    timer.start();
    const TCancelCheck cancel = [this] { return cancelled(); };
    const TSourceProbe probe = ProbeSource(source, FLimits);
    QString error = probe.Error;
    // The first error ends the loop and fails the whole source, while the pages already added stay
    // in the document.
    for (int frame = 0; error.isEmpty() && frame < probe.Frames && !cancelled(); ++frame) {
        TImageContext image;
        image.SourceIndex = index;
        error = LoadFrame(source, probe, frame, FLimits, cancel, image,
                          NeededDecodeSize(job, sink.mode()))
                    .error();
        if (!error.isEmpty())
            break;
        image.Watermarks = &FOutputWatermark;
        image.Cancelled = cancel;
        // FWrites is lowered again even when the pipeline or the sink throws, because the
        // exception is caught inside.
        ++FWrites;
        try {
            RunPipeline(image, job, sink.mode());
            error = sink.add(image, cancel).error();
        } catch (const std::exception& e) {
            error = PictureFailure(e, source);
        }
        --FWrites;
    }
    const TSourceStatus status = error.isEmpty() ? TSourceStatus::Written : TSourceStatus::Failed;
    return {source, status, {}, error, SecondsSince(timer)};
}

// The sources whose pages are in the document share it as their output; when the document
// could not be written, its reason is theirs.
void TKoImageManager::finishDocumentSources(std::vector<TSourceOutcome>& outcomes, bool written,
                                            const QString& target, const QString& error) {
    // A source that failed keeps its own reason; only Written sources gain the document as output
    // or, when it was not written, take its error. Every outcome is passed to FOutcomes.
    for (TSourceOutcome& outcome : outcomes) {
        if (outcome.Status == TSourceStatus::Written && written)
            outcome.Outputs << target;
        else if (outcome.Status == TSourceStatus::Written) {
            outcome.Status = TSourceStatus::Failed;
            outcome.Reason = error;
        }
        if (FOutcomes)
            FOutcomes(outcome);
    }
}

TKoImageManager::TDocumentState
TKoImageManager::appendSources(const TConvertInfo& job, TDocumentSink& sink,
                               const TAtomicFile& file, std::vector<TSourceOutcome>& outcomes) {
    bool skipMissing = false;
    TDocumentState state = TDocumentState::Whole;
    for (int i = 0; i < job.SrcFiles.size(); ++i) {
        const TMissing missing = checkSource(job.SrcFiles[i], skipMissing);
        // A No to the vanished-source question ends the loop as Incomplete, without a progress
        // step for that source.
        if (missing == TMissing::Stop)
            return TDocumentState::Incomplete;
        if (missing == TMissing::Convert)
            outcomes.push_back(appendSource(job, i, sink));
        // Progress advances for skipped sources too.
        FHost.progressStep(1);
        // A cancel breaks out before the folder check, and the pages added so far are kept.
        if (cancelled())
            break;
        const bool failed =
            missing == TMissing::Convert && outcomes.back().Status == TSourceStatus::Failed;
        // A folder that takes no more fails every later page too: said once, for the document
        // rather than for the source whose page was being written.
        if (const TDestinationFault fault = documentFault(file, failed);
            fault != TDestinationFault::None) {
            reportDestination(file.target(), fault);
            return TDocumentState::Stopped;
        }
        // A failed source makes the document Incomplete, but the later sources are still appended.
        if (failed) {
            FHost.report(TMsgIcon::Error,
                         EngineText::CannotConvert(outcomes.back().Source, outcomes.back().Reason));
            state = TDocumentState::Incomplete;
        }
    }
    return state;
}

// A page that failed may have failed for the folder's sake; a folder removed meanwhile is
// seen after any page.
TDestinationFault TKoImageManager::documentFault(const TAtomicFile& file, bool pageFailed) {
    // After a failed page the file reports its own fault; after any other page the folder is
    // tested with ENOENT as the error.
    if (pageFailed)
        return file.destinationFault();
    return DestinationFaultOf(ENOENT, QFileInfo(file.target()).path());
}

void TKoImageManager::reportDestination(const QString& target, TDestinationFault fault) {
    FHost.report(TMsgIcon::Error, EngineText::DestinationFailed(QFileInfo(target).absolutePath(),
                                                                DestinationFaultText(fault)));
}

// The document could not be started or completed: for the folder's sake, so said as the
// run's stop, or for the file's own.
void TKoImageManager::reportDocumentFailure(const TAtomicFile& file, const QString& error) {
    if (const TDestinationFault fault = file.destinationFault(); fault != TDestinationFault::None)
        reportDestination(file.target(), fault);
    else
        FHost.report(TMsgIcon::Error, EngineText::CannotWrite(file.target(), error));
}

TConvertReturnInfo TKoImageManager::convertToDocument(const TConvertInfo& job,
                                                      TDocumentSink& sink) {
    // The extension is given a leading dot here and is used for both the existence check and the
    // final name.
    const QString target = documentTarget(job, QLatin1Char('.') + GetFormatExt(job.Format));
    if (target.isEmpty())
        return {};
    TConvertReturnInfo result{0, job.ImageCount};
    // Pages are converted one at a time on this thread, so the imaging library gets the whole
    // thread share.
    ShareImagingThreads(1);
    FHost.progressStart(static_cast<int>(job.SrcFiles.size()), EngineText::Converting());
    const TWatermarkRun watermarks(
        FOutputWatermark, job, FLimits, [this] { return cancelled(); }, FHost);
    // Only the document's folder is swept, before its file is created there.
    SweepFolders({target});
    TAtomicFile file(target);
    // When the document cannot even be opened, no source is converted and none gets an outcome.
    if (const TResult<> opened = OpenDocument(file, sink); !opened.ok()) {
        reportDocumentFailure(file, opened.error());
        FHost.progressFinish();
        return result;
    }
    std::vector<TSourceOutcome> outcomes;
    const TDocumentState state = appendSources(job, sink, file, outcomes);
    // The pages written so far stay, also after a cancel; a document without one, or one
    // whose folder failed, is not made.
    const TResult<> finished = sink.count() > 0 && state != TDocumentState::Stopped
                                   ? FinishDocument(sink, file)
                                   : TResult<>(TFailure{});
    // Converted counts only the sources whose every page went in. A document that is not made
    // because it has no page or its folder failed is not reported again here.
    if (finished.ok()) {
        result.Converted = static_cast<int>(std::ranges::count_if(
            outcomes, [](const TSourceOutcome& o) { return o.Status == TSourceStatus::Written; }));
        FDocument = target;
    } else if (sink.count() > 0 && state != TDocumentState::Stopped)
        reportDocumentFailure(file, finished.error());
    // After a folder stop, every written source gets the fault's text; otherwise it gets the
    // finish error, which matters only when the document was not written.
    const QString reason = state == TDocumentState::Stopped
                               ? DestinationFaultText(file.destinationFault())
                               : finished.error();
    finishDocumentSources(outcomes, finished.ok(), target, reason);
    // A cancelled run reports a total of 0.
    if (cancelled())
        result.Total = 0;
    FHost.progressFinish();
    return result;
}
