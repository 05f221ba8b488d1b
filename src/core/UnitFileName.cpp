/*
 * Decides whether a name with its extension can be stored as one file name: it refuses empty and
 * dot names, slashes, control characters, text whose UTF-8 does not decode back unchanged, and
 * more than 255 bytes in all.
 */
#include "core/UnitFileName.h"

#include <algorithm>

namespace {
constexpr qsizetype MaxFileNameBytes = 255;

bool IsForbiddenChar(QChar ch) {
    return ch == QLatin1Char('/') || ch.category() == QChar::Other_Control;
}
} // namespace

bool IsStorableFileName(const QString& name, const QString& ext) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (std::any_of(name.begin(), name.end(), IsForbiddenChar))
        return false;
    const QByteArray bytes = (name + ext).toUtf8();
    // Lone surrogates do not survive the trip to UTF-8 and back.
    if (QString::fromUtf8(bytes) != name + ext)
        return false;
    return bytes.size() <= MaxFileNameBytes;
}
