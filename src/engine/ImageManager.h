#pragma once

#include "core/DataRecord.h"
#include "core/Host.h"
#include "engine/SourceOutcome.h"
#include "imageio/DecodeLimits.h"
#include "imageio/FailureText.h"
#include "watermark/OutputWatermark.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <vector>

class TAtomicFile;
class TDocumentSink;

// The conversion engine: turns the sources of a job into output files, asking and showing
// everything through its host. ConvertImages runs on the caller's thread (a worker thread
// for the window); separate files are converted several at once.
class TKoImageManager {
public:
    explicit TKoImageManager(IKoHost& host);

    // Images converted at once by separate-files runs; 0 means one per processor core.
    void SetWorkers(int workers) { FWorkers = workers; }
    void SetDecodeLimits(const TDecodeLimits& limits) { FLimits = limits; }
    // What a separate-files run does when its planned name was taken meanwhile; by default
    // the file is replaced, as the names were settled with the user before the run.
    void SetTakenName(TTakenName rule) { FTakenName = rule; }
    void SetOutcomeSink(TSourceOutcomeSink sink) { FOutcomes = std::move(sink); }
    // The picture of an image watermark read as a conversion reads it: the same formats and
    // limits, reduced to the size bound of output layers; null when it cannot be read.
    QImage ReadWatermarkPicture(const QString& path) const;
    // msConvert while an output file is being written, else msIdle.
    TManagerStatus FStatus() const { return FWrites > 0 ? msConvert : msIdle; }

    // The whole conversion.
    TConvertReturnInfo ConvertImages(const TConvertInfo& info);
    // The sources that exist, in order; names of dropped sources leave `names` too. At the
    // first missing source the user chooses to skip all missing ones or to convert nothing.
    QStringList FilterExistingSources(const QStringList& sources, QStringList& names);
    TConvertReturnInfo ConvertToSeparateFiles(const TConvertInfo& job);
    TConvertReturnInfo ConvertInOneDocument(const TConvertInfo& job);
    // The one document the last run wrote; empty after separate files or when none was made.
    const QString& DocumentWritten() const { return FDocument; }
    // The watermark layers of the run in progress; empty between runs.
    const TKoOutputWatermark& OutputWatermark() const { return FOutputWatermark; }

private:
    struct TSeparateRun;
    enum class TMissing { Convert, Skip, Stop };
    // How the sources went into the document: every one whole; some left out (a source
    // missing that the user did not skip, or a picture that could not be added); or stopped
    // because the folder takes no more.
    enum class TDocumentState { Whole, Incomplete, Stopped };

    int workerCount() const;
    bool cancelled() const { return FHost.isCancelled(); }
    TMissing checkSource(const QString& path, bool& skipMissing);
    QString documentTarget(const TConvertInfo& job, const QString& ext);
    TConvertReturnInfo convertToDocument(const TConvertInfo& job, TDocumentSink& sink);
    // The source's pages added to the document; how it went, its output not yet known. A
    // failure means a page or frame of the source was left out of the document.
    TSourceOutcome appendSource(const TConvertInfo& job, int index, TDocumentSink& sink);
    // Every source's pages added in order to the document written into `file`.
    TDocumentState appendSources(const TConvertInfo& job, TDocumentSink& sink,
                                 const TAtomicFile& file, std::vector<TSourceOutcome>& outcomes);
    static TDestinationFault documentFault(const TAtomicFile& file, bool pageFailed);
    // The run's one message when the destination folder takes no more.
    void reportDestination(const QString& target, TDestinationFault fault);
    void reportDocumentFailure(const TAtomicFile& file, const QString& error);
    void finishDocumentSources(std::vector<TSourceOutcome>& outcomes, bool written,
                               const QString& target, const QString& error);

    IKoHost& FHost;
    int FWorkers = 0;
    TDecodeLimits FLimits;
    TTakenName FTakenName = TTakenName::Overwrite;
    TSourceOutcomeSink FOutcomes;
    std::atomic<int> FWrites{0};
    TKoOutputWatermark FOutputWatermark;
    QString FDocument;
};
