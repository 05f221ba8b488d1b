#pragma once

#include <QString>

// A camera RAW as a DNG: 64 x 48 sensor samples of one level under a Bayer pattern, and, when
// asked for, a red 40 x 30 preview in front as cameras embed one.
QString WriteDng(const QString& path, bool withPreview, int orientation);
