/*
 * Fuzz target for the configuration file. It writes the input as config.ini and loads it over
 * defaults whose dialog folders exist. It then checks the loaded recent folders and dialog
 * folders, and that saving and reloading gives the same configuration. Finally it checks that
 * recent folders built from the input read back unchanged or not at all.
 */
#include "FuzzTargets.h"

#include "FuzzRecordCompare.h"
#include "FuzzSupport.h"

#include "settings/Config.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Existing folders, so that the defaults of the "InitDir" values are kept on reading.
TConfig Defaults() {
    // Creates the default folders under the scratch area, so the isDir checks can hold for
    // defaults.
    const QString folders = FuzzScratch() + QStringLiteral("folders/");
    QDir().mkpath(folders + QStringLiteral("images"));
    QDir().mkpath(folders + QStringLiteral("pictures"));
    TAppFolders app;
    app.Images = folders + QStringLiteral("images");
    return DefaultConfig(app, folders + QStringLiteral("pictures"));
}

QString EmptyFolder(const QString& name) {
    const QString folder = FuzzScratch() + name + QLatin1Char('/');
    // Removes the folder and anything in it, so nothing from an earlier input remains. The
    // returned path ends in a slash.
    QDir(folder).removeRecursively();
    return folder;
}

void CheckLoaded(const TConfig& config) {
    FuzzCheck(config.RecentFolders.size() <= 9, "at most Folder0 to Folder8 are read");
    for (qsizetype i = 0; i < config.RecentFolders.size(); ++i) {
        FuzzCheck(!config.RecentFolders[i].isEmpty(), "no empty recent folder");
        // Pairs are compared case-insensitively, so "A" and "a" count as the same folder.
        for (qsizetype j = i + 1; j < config.RecentFolders.size(); ++j)
            FuzzCheck(
                config.RecentFolders[i].compare(config.RecentFolders[j], Qt::CaseInsensitive) != 0,
                "no recent folder twice");
    }
    for (const QString& folder :
         {config.WatermarkImageDir, config.OpenImageDir, config.SelFolderDir, config.DesFolderDir})
        FuzzCheck(QFileInfo(folder).isDir(), "a dialog folder is an existing folder",
                  Shown(folder));
}

TConfig SavedAndLoaded(const TConfig& config) {
    const QString folder = EmptyFolder(QStringLiteral("config-copy"));
    const TResult<> saved = SaveConfig(folder, config);
    FuzzCheck(saved.ok(), "a configuration can be saved", saved.error());
    // Loads onto fresh defaults, not onto the saved configuration, so the kept values must come
    // from the file.
    TConfig again = Defaults();
    const TResult<QString> loaded = LoadConfig(folder, again);
    // The load must succeed and return an empty text.
    FuzzCheck(loaded.ok() && loaded.value().isEmpty(), "a saved configuration loads");
    return again;
}

// Folders that are recent destinations come back as they were or, when a line cannot hold
// them, not at all; never changed.
void CheckFoldersKept(const QStringList& folders) {
    TConfig config = Defaults();
    for (const QString& folder : folders) {
        // Empty fields are skipped before being added.
        if (!folder.isEmpty())
            AddRecentFolder(config.RecentFolders, folder);
    }
    const TConfig again = SavedAndLoaded(config);
    for (const QString& folder : again.RecentFolders)
        FuzzCheck(config.RecentFolders.contains(folder),
                  "a recent folder reads back unchanged or not at all", Shown(folder));
}
} // namespace

void FuzzConfigIni(const QByteArray& data) {
    const QString folder = EmptyFolder(QStringLiteral("config"));
    WriteFuzzFile(QStringLiteral("config/config.ini"), data);
    TConfig read = Defaults();
    // Only the load's success is required here, since the input can be any bytes.
    FuzzCheck(LoadConfig(folder, read).ok(), "the configuration folder exists");
    CheckLoaded(read);
    // Lists the differences between the loaded configuration and its saved-and-reloaded copy.
    const QStringList differences = ConfigDifferences(read, SavedAndLoaded(read));
    FuzzCheck(differences.isEmpty(), "a configuration reads back as saved", differences.join(u' '));
    // The recent-folder check uses fields drawn from the same input, nine at most.
    CheckFoldersKept(FuzzFields(data, 9));
}
