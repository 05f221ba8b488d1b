#pragma once

#include <QStringList>

struct TDroppedPaths {
    QStringList Files;   // picture files, added together
    QStringList Folders; // each added on its own, without sub-folders
};

// Sorts what was dropped on the list, keeping the drop's order: folders on disk, and files
// whose extension names a readable picture type. Anything else is left out.
TDroppedPaths SplitDroppedPaths(const QStringList& paths);
