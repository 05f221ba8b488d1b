#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TFolderScan {
    QStringList Files; // the image files of a folder come before those of its sub-folders
    // Image files whose names are not valid text here: they cannot be opened by name, so
    // they are reported (as near as text can show them) instead of being dropped.
    QStringList Unrepresentable;
    // Entries with an image file's name that are no regular file (FIFOs, devices, sockets,
    // broken links): nothing can be read from them, and they are reported too.
    QStringList NotRegular;
};

// Lists the image files of a folder, optionally with all its sub-folders, in name order as the
// list sorts by name (CompareImageNames), each folder's files before its sub-folders. Regular files
// only; every real folder is read once, so a symbolic link back up the tree ends there. When
// cancelled() turns true between two folders, the result is empty.
TFolderScan ScanImageFolder(const QString& folder, bool recursive,
                            const std::function<bool()>& cancelled);
