/*
 * Turns the user's answer to a name clash into the path to write. Overwrite keeps the clashing
 * path unless it is a file on disk that cannot be overwritten, Rename takes a name free both on
 * disk and among the paths planned so far, Skip gives the skip entry, and any other answer, Cancel
 * included, gives an empty text.
 */
#include "engine/NameConflict.h"

#include "core/DataRecord.h"
#include "core/Utility.h"
#include "engine/EngineTexts.h"

namespace {
QString UniquePath(const QString& folder, const QString& ext, const QString& name,
                   const QStringList& planned) {
    return folder + MakeUniqueName(folder, ext, name, 1, planned) + ext;
}

QString Overwrite(IKoHost& host, bool withinRun, const QString& name, const QStringList& planned,
                  const QString& ext, const QString& folder) {
    const QString path = folder + name + ext;
    // A clash within the run is with a path planned earlier, not with a file, so no write access
    // is tested.
    if (withinRun || CanOverwriteFile(path))
        return path;
    // Yes switches to a unique name instead of the locked file; any other answer skips the source.
    const TMsgAnswer answer =
        host.ask(TMsgIcon::Error, EngineText::CantOverwrite(path), TMsgButtons::YesNo);
    if (answer == TMsgAnswer::Yes)
        return UniquePath(folder, ext, name, planned);
    return QString::fromLatin1(SkipEntry);
}
} // namespace

QString ResolveNameConflict(IKoHost& host, bool withinRun, TSameNameAnswer answer, QString& name,
                            const QStringList& planned, const QString& ext, const QString& folder) {
    const QString dir = IncludeTrailingSlash(folder);
    switch (answer) {
    case TSameNameAnswer::Overwrite:
        return Overwrite(host, withinRun, name, planned, ext, dir);
    case TSameNameAnswer::Rename:
        name = MakeUniqueName(dir, ext, name, 1, planned);
        return dir + name + ext;
    case TSameNameAnswer::Skip:
        return QString::fromLatin1(SkipEntry);
    default:
        return QString();
    }
}
