#include "imagelist/DroppedPaths.h"

#include "core/Utility.h"

#include <QFileInfo>

TDroppedPaths SplitDroppedPaths(const QStringList& paths) {
    TDroppedPaths dropped;
    for (const QString& path : paths) {
        // A folder is what the disk says it is, whatever dots its name has.
        if (QFileInfo(path).isDir())
            dropped.Folders << path;
        else if (IsSupportedImageFile(path))
            dropped.Files << path;
    }
    return dropped;
}
