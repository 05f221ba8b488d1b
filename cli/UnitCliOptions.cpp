#include "UnitCliOptions.h"

#include "UnitCliGroups.h"
#include "UnitCliHelp.h"
#include "UnitCliHost.h"
#include "UnitCliReport.h"
#include "core/UnitVersion.h"
#include "engine/UnitConvertTrigger.h"
#include "engine/UnitEngineTexts.h"
#include "engine/UnitTImageManager.h"
#include "imageio/UnitImageInfoReader.h"
#include "rename/UnitPicInfoManager.h"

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

// Sources that were not converted for a reason of the run rather than of the picture.
void NameSkipped(const TConvertInfo& job) {
    for (int i = 0; i < job.SrcFiles.size(); ++i) {
        const bool named = job.InOneDoc ||
                           (i < job.DesFiles.size() && job.DesFiles[i] != QLatin1String(SkipEntry));
        if (!QFileInfo::exists(job.SrcFiles[i]))
            Print(stderr, QStringLiteral("orvelle-cli: missing: %1\n").arg(job.SrcFiles[i]));
        else if (!named)
            Print(stderr, QStringLiteral("orvelle-cli: skipped: %1\n").arg(job.SrcFiles[i]));
    }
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
bool FinishReport(const TCliRequest& request, const TConvertInfo& job) {
    if (!request.Report)
        return true;
    request.Report->addUnfinished(job);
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
    if (!job.InOneDoc && job.DesFiles.isEmpty()) {
        NameSkipped(job);
        FinishReport(request, job);
        return ceSomeFailed;
    }
    TKoImageManager engine(host);
    engine.SetWorkers(request.Jobs);
    engine.SetTakenName(TakenName(request.OnExists));
    engine.SetOutcomeSink([&host](const TSourceOutcome& outcome) { host.sourceFinished(outcome); });
    const TConvertReturnInfo result = engine.ConvertImages(job);
    NameSkipped(job);
    if (!FinishReport(request, job))
        return ceSomeFailed;
    // A total of 0 means there is nothing to report: the run never started or was cancelled.
    if (!request.Quiet && result.Total > 0)
        Print(stdout,
              EngineText::Completed(result.Converted, result.Total, engine.DocumentWritten()) +
                  QLatin1Char('\n'));
    const bool complete = result.Total > 0 && result.Converted == result.Total;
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
        Print(stdout, LayOutHelp(parser.helpText()));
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
