/*
 * Walks a folder tree with POSIX directory calls and collects image file paths in the order the
 * list sorts by name. ScanImageFolder keeps a stack of folder paths as raw bytes. Each folder it
 * pops is checked against a set of device and inode pairs, then read by ReadFolder. ReadFolder
 * sorts the entries with SortedEntries, classifies each with KindOf and sends files to AddFile.
 * Sub-folders go back on the stack reversed, and the cancel check runs before each folder and once
 * more at the end.
 */
#include "imagelist/FolderScan.h"

#include "core/Utility.h"
#include "imagelist/ImageListSort.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {
using TFolderId = std::pair<dev_t, ino_t>;

// Deleter for the unique_ptr holding an open directory stream, so the stream is closed however
// SortedEntries returns.
struct TDirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

enum class TEntryKind { Other, File, Folder };

// Trusts the type readdir reports for regular files and folders. For links, and for file systems
// that report no type, it asks stat, which follows links: a link to a folder counts as a folder,
// and a broken link falls to Other.
TEntryKind KindOf(const QByteArray& path, unsigned char type) {
    if (type == DT_REG)
        return TEntryKind::File;
    if (type == DT_DIR)
        return TEntryKind::Folder;
    if (type != DT_LNK && type != DT_UNKNOWN)
        return TEntryKind::Other;
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return TEntryKind::Other;
    if (S_ISREG(status.st_mode))
        return TEntryKind::File;
    return S_ISDIR(status.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
}

void AddFile(const QByteArray& path, TFolderScan& scan) {
    const QString text = QFile::decodeName(path);
    if (!IsSupportedImageFile(text))
        return;
    // A name whose bytes do not survive the trip to text and back could not be reopened from the
    // QString, so it goes to Unrepresentable instead of Files.
    if (QFile::encodeName(text) == path)
        scan.Files << text;
    else
        scan.Unrepresentable << text;
}

struct TFolderEntry {
    QByteArray Name;
    QString Text; // the name as sorting reads it
    unsigned char Type;
};

// The entries of a folder but "." and "..", in name order as the list sorts by name.
std::vector<TFolderEntry> SortedEntries(const QByteArray& folder) {
    std::vector<TFolderEntry> entries;
    // A folder that cannot be opened yields no entries and does not stop the scan.
    const std::unique_ptr<DIR, TDirCloser> dir(::opendir(folder.constData()));
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            entries.push_back({name, QFile::decodeName(name), entry->d_type});
    }
    // stable_sort keeps readdir's order for names that CompareImageNames treats as equal.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TFolderEntry& a, const TFolderEntry& b) {
                         return CompareImageNames(a.Text, b.Text) < 0;
                     });
    return entries;
}

// Reads one folder: its image files go to the scan, its sub-folders are returned in order.
std::vector<QByteArray> ReadFolder(const QByteArray& folder, TFolderScan& scan) {
    std::vector<QByteArray> subFolders;
    for (const TFolderEntry& entry : SortedEntries(folder)) {
        // Every folder path here ends with a slash (the start path gets one and sub-folders get
        // one below), so plain concatenation forms the entry's path.
        const QByteArray path = folder + entry.Name;
        switch (KindOf(path, entry.Type)) {
        case TEntryKind::File:
            AddFile(path, scan);
            break;
        case TEntryKind::Folder:
            subFolders.push_back(path + '/');
            break;
        case TEntryKind::Other:
            // A non-regular entry is reported only when its name looks like an image file.
            if (const QString text = QFile::decodeName(path); IsSupportedImageFile(text))
                scan.NotRegular << text;
            break;
        }
    }
    return subFolders;
}

// Keyed on device and inode, so one folder reached through a link or another spelling is read
// once. A path that no longer stats as a folder is skipped.
bool FirstVisit(const QByteArray& folder, std::set<TFolderId>& visited) {
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    return visited.insert({status.st_dev, status.st_ino}).second;
}
} // namespace

TFolderScan ScanImageFolder(const QString& folder, bool recursive,
                            const std::function<bool()>& cancelled) {
    TFolderScan scan;
    std::set<TFolderId> visited;
    // Depth first, each folder's files before its sub-folders, siblings in name order.
    std::vector<QByteArray> pending{QFile::encodeName(IncludeTrailingSlash(folder))};
    while (!pending.empty()) {
        if (cancelled())
            return {};
        // Taking from the back makes pending a stack, which gives the depth-first order.
        const QByteArray current = pending.back();
        pending.pop_back();
        if (!FirstVisit(current, visited))
            continue;
        std::vector<QByteArray> subFolders = ReadFolder(current, scan);
        if (recursive)
            pending.insert(pending.end(), subFolders.rbegin(), subFolders.rend());
    }
    // A cancel that arrives while the last folder is being read still empties the result.
    return cancelled() ? TFolderScan{} : scan;
}
