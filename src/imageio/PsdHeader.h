#pragma once

#include <QByteArray>

#include <optional>

// What a Photoshop file's fixed header states. ImageMagick's reader takes time in proportion
// to the stated size even when it only pings, so a picture too large to open is told from
// these bytes alone.
struct TPsdHeader {
    qint64 Width = 0;
    qint64 Height = 0;
    int Channels = 0;
    int Depth = 0;
};

// Empty when the bytes do not start with a Photoshop header (version 1, or 2 for large files).
std::optional<TPsdHeader> ReadPsdHeader(const QByteArray& bytes);
