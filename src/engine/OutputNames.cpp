/*
 * Plans the output paths of a separate-files run. BuildOutputNames puts the wildcard manager in
 * its rename mode, sets the counter, then feeds each source in order to a TNamingRun. The run
 * builds the name from the rename preset, cuts it to the folder's room and makes it safe. It then
 * settles clashes, first with paths it planned earlier and then with files on disk, by asking the
 * host. One answer is kept for all later clashes of both kinds once Apply to all is given.
 * GetOutputFileName gives the same unsettled name for a single source.
 */
#include "engine/OutputNames.h"

#include <QFileInfo>

#include "core/FileName.h"
#include "core/Utility.h"
#include "engine/NameConflict.h"
#include "rename/PicInfoManager.h"
#include "rename/ScopedPicFlag.h"

namespace {
const QString TipOnDisk = QStringLiteral("The file already exists");
const QString TipInRun = QStringLiteral("File already exists in conversion list");
const QString EmptyNameMessage = QStringLiteral("File name can't be empty.");
const QString NameForEmptyPattern = QStringLiteral("image");

QString OutputExt(const TConvertInfo& job) {
    return QLatin1Char('.') + GetFormatExt(job.Format).toLower();
}

QString FolderOf(const QString& path) {
    // Keeps the trailing slash; a path without one gives an empty folder, as lastIndexOf returns
    // -1 and left(0) is empty.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

const TResizeInfo* ResizeOf(const TConvertInfo& job) {
    return job.PSizeInfo ? &*job.PSizeInfo : nullptr;
}

const TBorderInfo* BorderOf(const TConvertInfo& job) {
    return job.PBorder ? &*job.PBorder : nullptr;
}

// The base name by the rename preset; every counter text it takes advances the counter.
QString PresetName(const TConvertInfo& job, const QString& source, const TImageInfo* image,
                   TKoPictureInfoManager& wildcards) {
    // Only these three presets give a name; any other index gives an empty text, which stops the
    // run.
    switch (job.PreNameIdx) {
    case rpCustom:
        return wildcards.ReplaceWildCard(job.EdtName, image, ResizeOf(job), BorderOf(job), source);
    case rpOriginalName:
        return FileNameWithoutExt(source);
    case rpOriginalNameCounter:
        return FileNameWithoutExt(source) + QLatin1Char('_') +
               wildcards.FindStringByWildcard(wildcards.IndexOf(QStringLiteral("Counter")), image);
    default:
        return QString();
    }
}

QString OutputFolder(const TConvertInfo& job, const QString& source) {
    return IncludeTrailingSlash(job.SaveInSourceFolder ? FolderOf(source) : job.DesFolder);
}

// The name, without folder and extension, that a run gives the source before clashes are
// settled; empty when the preset gives none (the run stops there).
QString RunName(const TConvertInfo& job, const QString& source, const TImageInfo* image,
                TKoPictureInfoManager& wildcards) {
    QString name = PresetName(job, source, image, wildcards);
    // Only a custom pattern falls back to a fixed name; the other presets give the empty name back
    // so that the run stops.
    if (name.isEmpty() && job.PreNameIdx == rpCustom)
        name = NameForEmptyPattern;
    if (name.isEmpty())
        return name;
    // The name is cut against its own output folder before it is made safe for the extension, so
    // the cut never reaches the extension.
    return SafeFileName(CapNameLength(name, OutputFolder(job, source).size()), OutputExt(job));
}

class TNamingRun {
public:
    TNamingRun(const TConvertInfo& job, TKoPictureInfoManager& wildcards, IKoHost& host)
        : FJob(job), FWildcards(wildcards), FHost(host), FExt(OutputExt(job)) {}

    // False when the run stops here: an empty name or Cancel.
    bool Add(const QString& source, const TImageInfo* image) {
        QString name = RunName(FJob, source, image, FWildcards);
        if (name.isEmpty()) {
            // The host is told once; the paths planned before this source stay in the result.
            FHost.ask(TMsgIcon::Information, EmptyNameMessage, TMsgButtons::Yes);
            return false;
        }
        return Place(OutputFolder(FJob, source), name);
    }

    QStringList Result() const { return FResult; }

private:
    bool Place(const QString& folder, QString& name) {
        QString path = folder + name + FExt;
        if (ListContains(path, FResult)) {
            if (!Ask(TipInRun, path))
                return false;
            // The resolved path is still checked against disk below, so a planned path kept by
            // Overwrite can clash a second time with an existing file.
            path = ResolveNameConflict(FHost, true, FAnswer, name, FResult, FExt, folder);
        }
        // A skipped name is no path: it never clashes with a file.
        if (path == QLatin1String(SkipEntry) || !QFileInfo::exists(path)) {
            FResult << path;
            return true;
        }
        if (!Ask(TipOnDisk, path))
            return false;
        // withinRun is false here, so Overwrite tests whether the file on disk can be replaced,
        // and Rename avoids both disk files and FResult.
        FResult << ResolveNameConflict(FHost, false, FAnswer, name, FResult, FExt, folder);
        return true;
    }

    // Asks unless "Apply to all" answered already; false (and no names at all) on Cancel.
    bool Ask(const QString& tip, const QString& path) {
        // After Apply to all the stored answer is reused without asking, whatever kind the clash
        // is.
        if (!FApplyToAll) {
            const TSameNameReply reply = FHost.askSameName(tip, path, true);
            FAnswer = reply.Answer;
            FApplyToAll = reply.ApplyToAll;
        }
        if (FAnswer != TSameNameAnswer::Cancel)
            return true;
        // Cancel drops every planned name, so the caller sees an empty list rather than a partial
        // one.
        FResult.clear();
        return false;
    }

    const TConvertInfo& FJob;
    TKoPictureInfoManager& FWildcards;
    IKoHost& FHost;
    const QString FExt;
    // Cancel is only a starting value; since FApplyToAll starts false, the first Ask always
    // replaces it with the host's answer.
    TSameNameAnswer FAnswer = TSameNameAnswer::Cancel;
    bool FApplyToAll = false;
    QStringList FResult;
};
} // namespace

QStringList BuildOutputNames(const QStringList& sources, const TConvertInfo& job,
                             const std::vector<TImageInfo>& images,
                             TKoPictureInfoManager& wildcards, IKoHost& host, int counterStart) {
    // Names stand in file names: their dates and exposure texts use hyphens, not "/" and ":".
    const TScopedPicFlag flag(wildcards, Rename);
    wildcards.SetCounter(counterStart);
    TNamingRun run(job, wildcards, host);
    for (qsizetype i = 0; i < sources.size(); ++i) {
        // A source beyond the end of images gets no information, only a null pointer.
        const TImageInfo* image = i < static_cast<qsizetype>(images.size()) ? &images[i] : nullptr;
        if (!run.Add(sources[i], image))
            break;
    }
    return run.Result();
}

QString GetOutputFileName(const TConvertInfo& job, const QString& path, int index,
                          const TImageInfo* image, TKoPictureInfoManager& wildcards) {
    const TScopedPicFlag flag(wildcards, Rename);
    // Reset first, so the name does not depend on counter texts that earlier calls advanced.
    wildcards.ResetCounter();
    wildcards.SetCounter(index);
    return RunName(job, path, image, wildcards) + OutputExt(job);
}

QString CapNameLength(const QString& name, qsizetype folderLength) {
    const qsizetype room = MaxOutputPathLength - folderLength;
    if (room <= 0 || name.size() <= room)
        return name;
    // A character outside the basic plane is kept whole.
    return name.left(name[room - 1].isHighSurrogate() ? room + 1 : room);
}
