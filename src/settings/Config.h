#pragma once

#include "core/Result.h"
#include "settings/AppFolders.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The choices kept from one run to the next in config.ini; the main window fills this model
// from its fields before SaveConfig and reads it back after LoadConfig.
struct TConfig {
    QStringList RecentFolders; // destination folders, most recent first
    bool AlwaysShow = true;    // the conversion-completed dialog
    bool DontShowTempDlg = false;
    QString WatermarkImageDir;
    QString OpenImageDir;
    QString SelFolderDir;
    bool Recursive = false;
    QString DesFolderDir;
    bool ReopenImageList = false; // the list of the last run is added at start-up
    // The window as it was left: its frame (as QWidget::saveGeometry gives it), the summary's
    // row of the page shown and the height of the strip under the preview; empty or absent
    // until a run has ended. The window checks the values against its own bounds.
    QByteArray WindowGeometry;
    std::optional<int> WindowPage;
    std::optional<int> StripHeight;
};

constexpr int MaxRecentFolders = 8; // after a conversion

// The values before the file is read: the images folder of the program's data folder for
// the watermark picture, the user's picture folder for the other dialogs.
TConfig DefaultConfig(const TAppFolders& folders, const QString& picturesFolder);

// Reads configFolder + "config.ini" into config, creating the folder when missing. Missing
// or unparsable values, and "InitDir" values that name no existing folder, leave the field
// as it is. A file that cannot be read at all (not a regular file, not readable, too large,
// not UTF-8 text) is renamed aside and nothing is read; the value is then the message that
// tells the user so, and empty otherwise. Fails, with nothing read, when the folder cannot
// be created.
TResult<QString> LoadConfig(const QString& configFolder, TConfig& config);
// Writes the values into configFolder + "config.ini", keeping the file's other entries.
// Values with a line break cannot be stored as one INI line and are left out. Fails, naming
// the path and the reason, when the folder cannot be created, the file cannot be written, or
// a file that cannot be read is there (it is never replaced).
TResult<> SaveConfig(const QString& configFolder, const TConfig& config);

// The message for a config.ini at path that could not be read for reason and was renamed to
// aside (empty when the rename failed).
QString UnreadableConfigText(const QString& path, const QString& reason, const QString& aside);

// Puts folder at the top of the list; an entry equal to it without regard to case moves
// there instead of a second one being added.
void PutRecentFolderFirst(QStringList& list, const QString& folder);
// The same after a conversion: the list then keeps its first MaxRecentFolders entries.
void AddRecentFolder(QStringList& list, const QString& folder);

// An INI Boolean: a number as ParseInteger reads it, true when it is not zero.
std::optional<bool> ParseIniBool(const QString& text);
