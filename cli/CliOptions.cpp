#include "CliOptions.h"

#include "CliGroups.h"
#include "CliHelp.h"
#include "CliHost.h"
#include "CliReport.h"
#include "core/Version.h"
#include "engine/ConvertTrigger.h"
#include "engine/EngineTexts.h"
#include "engine/ImageManager.h"
#include "imageio/ImageInfoReader.h"
#include "rename/PicInfoManager.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {
void Print(FILE* stream, const QString& text) {
    QTextStream out(stream);
    out << text;
}

int UsageError(const QString& message) {
    Print(stderr, QStringLiteral("orvelle-cli: %1\nTry 'orvelle-cli --help'.\n").arg(message));
    return ceUsage;
}

bool Unnamed(const TConvertInfo& job, int index) {
    return !job.InOneDoc &&
           (index >= job.DesFiles.size() || job.DesFiles[index] == QLatin1String(SkipEntry));
}

// Sources that were not converted for a reason of the run rather than of the picture; those
// left out by --on-exists skip are only counted.
void NameSkipped(const TConvertInfo& job, bool skipChosen) {
    for (int i = 0; i < job.SrcFiles.size(); ++i) {
        if (!QFileInfo::exists(job.SrcFiles[i]))
            Print(stderr, QStringLiteral("orvelle-cli: missing: %1\n").arg(job.SrcFiles[i]));
        else if (Unnamed(job, i) && !skipChosen)
            Print(stderr, QStringLiteral("orvelle-cli: skipped: %1\n").arg(job.SrcFiles[i]));
    }
}

// The sources whose output exists and was kept, as --on-exists skip asks: before the run by
// their planned names, while it wrote by a name another process took, or all of them with
// the one document.
int ChosenSkips(const TCliRequest& request, const TConvertInfo& job, const TCliHost& host) {
    if (request.OnExists != TSameNameAnswer::Skip)
        return 0;
    if (job.InOneDoc)
        return host.documentSkipped() ? static_cast<int>(job.SrcFiles.size()) : 0;
    int skipped = host.skipped();
    for (int i = 0; i < job.SrcFiles.size(); ++i)
        skipped += Unnamed(job, i) && QFileInfo::exists(job.SrcFiles[i]) ? 1 : 0;
    return skipped;
}

// What the wildcards read from every source, as the image list reads it when a file is added.
std::vector<TImageInfo> ReadImageInfos(const QStringList& sources) {
    std::vector<TImageInfo> images;
    images.reserve(sources.size());
    for (const QString& source : sources)
        images.push_back(ReadImageInfo(source));
    return images;
}

// The checks, output names and watermark texts that the window's Convert button runs.
TPreparedConversion Prepare(TCliRequest& request, IKoHost& host) {
    TKoPictureInfoManager wildcards;
    request.Job.PreNameIdx = request.Rename.Index;
    return PrepareConversion(request.Job, request.Rename.Wild, ReadImageInfos(request.Job.SrcFiles),
                             request.CounterStart, wildcards, host);
}

// The --on-exists answer also holds for a name that another process takes while this one
// writes: several processes may fill one folder.
TTakenName TakenName(TSameNameAnswer answer) {
    switch (answer) {
    case TSameNameAnswer::Overwrite:
        return TTakenName::Overwrite;
    case TSameNameAnswer::Skip:
        return TTakenName::Skip;
    default:
        return TTakenName::Rename;
    }
}

// The lines of the sources the engine never took up; false when the report is incomplete.
bool FinishReport(const TCliRequest& request, const TConvertInfo& job, bool documentSkipped) {
    if (!request.Report)
        return true;
    request.Report->addUnfinished(job, documentSkipped);
    const QString failure = request.Report->failure();
    if (!failure.isEmpty())
        Print(stderr, QStringLiteral("orvelle-cli: %1\n").arg(failure));
    return failure.isEmpty();
}

int Convert(TCliRequest& request) {
    TCliHost host(request);
    TCliHost::CatchInterrupt();
    const TPreparedConversion prepared = Prepare(request, host);
    if (prepared.Check != TConvertCheck::Passed)
        return ceUsage;
    const TConvertInfo& job = prepared.Job;
    const bool skipChosen = request.OnExists == TSameNameAnswer::Skip;
    if (!job.InOneDoc && job.DesFiles.isEmpty()) {
        NameSkipped(job, false);
        FinishReport(request, job, false);
        return ceSomeFailed;
    }
    TKoImageManager engine(host);
    engine.SetWorkers(request.Jobs);
    engine.SetTakenName(TakenName(request.OnExists));
    engine.SetOutcomeSink([&host](const TSourceOutcome& outcome) { host.sourceFinished(outcome); });
    const TConvertReturnInfo result = engine.ConvertImages(job);
    NameSkipped(job, skipChosen);
    if (!FinishReport(request, job, host.documentSkipped()))
        return ceSomeFailed;
    const int skipped = ChosenSkips(request, job, host);
    // A total of 0 means there is nothing to report: the run never started or was cancelled.
    if (!request.Quiet && result.Total > 0)
        Print(stdout,
              EngineText::Completed(result.Converted, result.Total, engine.DocumentWritten()) +
                  QLatin1Char('\n'));
    if (!request.Quiet && skipped > 0)
        Print(stdout, QStringLiteral("%1 image(s) are skipped: the output exists.\n").arg(skipped));
    // A skip the user chose is neither converted nor failed.
    const bool complete = (job.InOneDoc && skipped > 0) ||
                          (result.Total > 0 && result.Converted + skipped == result.Total);
    return complete && host.failures() == 0 && !host.isCancelled() ? ceAllWritten : ceSomeFailed;
}
} // namespace

int RunCliOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts a batch of photographs: watermark, resize, correct, frame, rename "
                       "and convert them in one pass."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    const auto groups = CliOptionGroups();
    for (const auto& group : groups)
        group->addOptions(parser);

    if (!parser.parse(arguments))
        return UsageError(parser.errorText());
    if (parser.isSet(help)) {
        Print(stdout, LayOutHelp(parser.helpText() + ExitStatusHelp()));
        return ceAllWritten;
    }
    if (parser.isSet(version)) {
        Print(stdout, QStringLiteral("orvelle-cli " ORVELLE_VERSION "\n"));
        return ceAllWritten;
    }
    TCliRequest request;
    for (const auto& group : groups) {
        const TResult<> applied = group->apply(parser, request);
        if (!applied.ok())
            return UsageError(applied.error());
        if (request.Finished)
            return *request.Finished;
    }
    if (request.Job.SrcFiles.isEmpty()) {
        Print(stderr, QStringLiteral("orvelle-cli: no image files found\n"));
        return ceSomeFailed;
    }
    return Convert(request);
}
