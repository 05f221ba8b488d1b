/*
 * Keeps one XML file per profile in a folder and an in-memory list, sorted by CompareProfileNames,
 * in step with those files. InitProfiles must set the folder first: with no folder, LoadProfiles
 * leaves the list empty and SaveProfile fails. LoadProfiles rebuilds the list from the folder's
 * files and records why each skipped file was left out. SaveProfile and DeleteProfile change the
 * file on disk before the list, so a failed file operation leaves the list as it was. Names are
 * matched without regard to case through IndexOf, and Insert keeps the list ordered.
 */
#include "ProfileManager.h"

#include "ProfileFile.h"

#include "core/FileName.h"
#include "core/SaveFile.h"
#include "core/Utility.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
// Besides building paths, LoadOne strips this many trailing characters from a file name to get the
// profile name, so "Trip.xml" becomes "Trip".
const QString ProfileExt = QStringLiteral(".xml");

bool IsProfileName(const QString& name) {
    return name.size() <= MaxProfileNameLength && IsStorableFileName(name, ProfileExt);
}

// "Photo" and "PHOTO" compare equal here, so they name the same profile.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

TResult<> TKoProfileManager::InitProfiles(const QString& folder) {
    if (folder.isEmpty())
        return TFailure{QStringLiteral("no profile folder is given")};
    // The folder is created before FFolder is set, so if creation fails the previous folder stays
    // in use.
    if (TResult<> made = MakeFolders(folder); !made.ok())
        return made;
    // The trailing separator lets FilePath join folder, name and extension by plain concatenation.
    FFolder = IncludeTrailingSlash(folder);
    return {};
}

// Only the list is cleared; the folder and the load errors are kept.
void TKoProfileManager::CloseProfiles() {
    FProfiles.ProfileList.clear();
}

void TKoProfileManager::LoadProfiles() {
    // Both are cleared first so that a reload neither duplicates entries nor keeps stale errors.
    FProfiles.ProfileList.clear();
    FLoadErrors.clear();
    if (FFolder.isEmpty())
        return;
    const QFileInfoList entries =
        QDir(FFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (IsXmlFile(entry.fileName()))
            LoadOne(entry.filePath());
    }
}

void TKoProfileManager::LoadOne(const QString& path) {
    const QString name = QFileInfo(path).fileName().chopped(ProfileExt.size());
    const auto leftOut = [&](const QString& why) {
        FLoadErrors.append(QStringLiteral("The profile \"%1\" was left out: %2.").arg(name, why));
    };
    if (!IsProfileName(name))
        return leftOut(QStringLiteral("its name cannot be used"));
    if (IndexOf(name) >= 0)
        return leftOut(QStringLiteral("another profile has the same name"));
    TResult<TProfile> profile = ::ReadProfileFile(path);
    if (!profile.ok())
        return leftOut(profile.error());
    // The file name wins over any name stored inside the file.
    profile.value().Name = name;
    Insert(std::move(profile.value()));
}

TResult<TSaveProfileAnswer> TKoProfileManager::SaveProfile(const QString& name, TProfile profile,
                                                           bool overwrite) {
    if (!IsProfileName(name))
        return TFailure{QStringLiteral("the name \"%1\" cannot be used").arg(name)};
    if (FFolder.isEmpty())
        return TFailure{QStringLiteral("there is no profile folder")};
    const int existing = IndexOf(name);
    // A file on disk with no list entry, such as one left out at load, also blocks a save unless
    // overwrite is set.
    if (!overwrite && (existing >= 0 || QFileInfo::exists(FilePath(name))))
        return spExists;
    profile.Name = name;
    if (TResult<> written = WriteProfileFile(FilePath(name), profile); !written.ok())
        return TFailure{written.error()};
    // Saving "photo" over a listed "Photo" writes photo.xml, removes Photo.xml and replaces the
    // entry.
    if (existing >= 0) {
        // The same profile under a name in another case: its old file goes.
        const QString oldName = FProfiles.ProfileList[existing].Name;
        if (oldName != name)
            QFile::remove(FilePath(oldName));
        FProfiles.ProfileList.erase(FProfiles.ProfileList.begin() + existing);
    }
    Insert(std::move(profile));
    return spSaved;
}

TResult<> TKoProfileManager::DeleteProfile(const QString& name) {
    const int index = IndexOf(name);
    if (index < 0)
        return TFailure{QStringLiteral("there is no profile \"%1\"").arg(name)};
    // The path uses the stored name's case, not the caller's. The entry is erased only after the
    // file call succeeds.
    if (TResult<> removed = RemoveFileIfPresent(FilePath(FProfiles.ProfileList[index].Name));
        !removed.ok())
        return removed;
    FProfiles.ProfileList.erase(FProfiles.ProfileList.begin() + index);
    return {};
}

TResult<TProfile> TKoProfileManager::ReadProfileFile(const QString& path,
                                                     QStringList& ignored) const {
    // The :: selects the free reader from ProfileFile.h rather than this member.
    return ::ReadProfileFile(path, &ignored);
}

QString TKoProfileManager::FilePath(const QString& name) const {
    return FFolder + name + ProfileExt;
}

int TKoProfileManager::IndexOf(const QString& name) const {
    const auto& list = FProfiles.ProfileList;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const TProfile& p) { return SameName(p.Name, name); });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TKoProfileManager::Insert(TProfile profile) {
    auto& list = FProfiles.ProfileList;
    // This needs the list to be sorted already; upper_bound places the new profile after any
    // profile whose name compares equal.
    const auto at = std::upper_bound(list.begin(), list.end(), profile.Name,
                                     [](const QString& name, const TProfile& p) {
                                         return CompareProfileNames(name, p.Name) < 0;
                                     });
    list.insert(at, std::move(profile));
}
