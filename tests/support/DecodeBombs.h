#pragma once

#include <QString>

#include <vector>

// Every reader of pictures from outside is fed the same table: bombs a few kilobytes on disk
// that lie above BombMaxPixels or BombMaxPages, yet within the default limits, and paths that
// are refused whatever they hold.
inline constexpr qint64 BombMaxPixels = 1000;
inline constexpr int BombMaxPages = 2;

struct TDecodeCase {
    QString Name;
    QString Path;
    bool Raw = false; // a camera RAW, which the RAW readers also take
};

// 40 x 40 pixels as PNG and JPEG, 3 pages of 4 x 4, 2 pages of 25 x 25 (within the pages, not
// the pixels), and a 64 x 48 camera RAW with a 40 x 30 preview.
std::vector<TDecodeCase> WriteDecodeBombs(const QString& folder);

// FIFOs, a folder and a missing file named like pictures, and a small picture whose name ends
// in "[...]". Every reader refuses each, RAW readers included.
std::vector<TDecodeCase> MakeRefusedPaths(const QString& folder);
