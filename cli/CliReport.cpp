/*
 * Writes the --report file as JSON lines, one compact object per source with its outputs, status,
 * reason and seconds. add writes each outcome the engine finishes and counts it per source.
 * addUnfinished then walks the job's sources and gives each one not yet covered a missing, skipped
 * or failed line. Any short write or failed flush marks the report failed, and failure() turns
 * that into a message.
 */
#include "CliReport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {
// Failed breaks out to the shared return below the switch, so a value outside the three cases also
// reads as failed.
QString StatusName(TSourceStatus status) {
    switch (status) {
    case TSourceStatus::Written:
        return QStringLiteral("converted");
    case TSourceStatus::Skipped:
        return QStringLiteral("skipped");
    case TSourceStatus::Failed:
        break;
    }
    return QStringLiteral("failed");
}
} // namespace

TResult<> TCliReport::open(const QString& path) {
    FFile.setFileName(path);
    if (FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    return TFailure{QStringLiteral("--report %1: %2").arg(path, FFile.errorString())};
}

QString TCliReport::failure() const {
    return FFailed ? QStringLiteral("--report %1: %2").arg(FFile.fileName(), FFile.errorString())
                   : QString();
}

void TCliReport::add(const TSourceOutcome& outcome) {
    // The count per source lets a path listed twice in the job be matched by two separate
    // outcomes.
    ++FFinished[outcome.Source];
    write(outcome.Source, StatusName(outcome.Status), outcome.Outputs, outcome.Reason,
          outcome.Seconds);
}

void TCliReport::addUnfinished(const TConvertInfo& job, bool documentSkipped) {
    for (int i = 0; i < job.SrcFiles.size(); ++i) {
        const QString& source = job.SrcFiles[i];
        // Each finished outcome cancels one occurrence of its source. For example, a source listed
        // twice with one outcome gets one line from add and one line here.
        if (FFinished.value(source) > 0) {
            --FFinished[source];
            continue;
        }
        if (!QFileInfo::exists(source))
            write(source, QStringLiteral("missing"), {}, QStringLiteral("no such file"), 0);
        else if (documentSkipped || (!job.InOneDoc && i < job.DesFiles.size() &&
                                     job.DesFiles[i] == QLatin1String(SkipEntry)))
            write(source, QStringLiteral("skipped"), {}, QStringLiteral("the output exists"), 0);
        else if (!job.InOneDoc && i >= job.DesFiles.size())
            write(source, QStringLiteral("failed"), {}, QStringLiteral("no output name"), 0);
        else
            write(source, QStringLiteral("failed"), {}, QStringLiteral("the run stopped first"), 0);
    }
}

void TCliReport::write(const QString& source, const QString& status, const QStringList& outputs,
                       const QString& reason, double seconds) {
    const QJsonObject line{{QStringLiteral("source"), source},
                           {QStringLiteral("outputs"), QJsonArray::fromStringList(outputs)},
                           {QStringLiteral("status"), status},
                           {QStringLiteral("reason"), reason},
                           {QStringLiteral("seconds"), std::round(seconds * 1000) / 1000}};
    const QByteArray text = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    if (FFile.write(text) != text.size() || !FFile.flush())
        FFailed = true;
}
