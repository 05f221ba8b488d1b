/*
 * Plans one output path per source: the source's own name with the format's extension, in --dest
 * or in the source's folder. A clash with a path already planned is settled first, then a clash
 * with an existing file. Both go through the host's same-name question and ResolveNameConflict,
 * which may change name.
 */
#include "UnitCliOutputNames.h"

#include "core/UnitUtility.h"
#include "engine/UnitNameConflict.h"

#include <QFileInfo>

namespace {
QString Settle(IKoHost& host, bool withinRun, const QString& tip, QString& name,
               const QStringList& planned, const QString& ext, const QString& folder) {
    const QString path = folder + name + ext;
    const TSameNameReply reply = host.askSameName(tip, path, true);
    return ResolveNameConflict(host, withinRun, reply.Answer, name, planned, ext, folder);
}
} // namespace

QStringList PlanOutputNames(const TConvertInfo& job, IKoHost& host) {
    QStringList planned;
    const QString ext = QLatin1Char('.') + GetFormatExt(job.Format);
    for (const QString& source : job.SrcFiles) {
        const QString folder =
            IncludeTrailingSlash(job.SaveInSourceFolder ? QFileInfo(source).path() : job.DesFolder);
        QString name = FileNameWithoutExt(source);
        // When stripping the extension leaves nothing, the whole file name is used instead.
        if (name.isEmpty())
            name = QFileInfo(source).fileName();
        QString path = folder + name + ext;
        // This is a clash inside the run. For example, with pdf output, a.jpg and a.png both map
        // to a.pdf, so the second one is settled with withinRun true.
        if (ListContains(path, planned))
            path = Settle(host, true, QStringLiteral("File already exists in conversion list"),
                          name, planned, ext, folder);
        // Only a path left unchanged by the step above is checked on disk; a path the resolver
        // already changed counts as settled.
        if (path == folder + name + ext && QFileInfo::exists(path))
            path = Settle(host, false, QStringLiteral("The file already exists"), name, planned,
                          ext, folder);
        // An empty path from the resolver ends planning, and the whole list comes back empty.
        if (path.isEmpty())
            return {};
        planned << path;
    }
    return planned;
}
