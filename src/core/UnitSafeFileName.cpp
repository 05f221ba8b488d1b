/*
 * Cuts a name down to a file-name stem: slashes and C0, DEL and C1 control code points become
 * underscores, and code points are kept only while their UTF-8 bytes fit the room left beside the
 * extension and the clash suffix.
 */
#include "core/UnitSafeFileName.h"

#include <QList>

namespace {
bool CannotStand(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    return c == U'/' || control;
}

int Utf8Bytes(char32_t c) {
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    return c < 0x10000 ? 3 : 4;
}
} // namespace

QString SafeFileName(const QString& name, const QString& ext) {
    // With ext ".jpg" the name gets 255 - 4 - 4 = 247 bytes.
    const int budget = MaxFileNameBytes - UniqueSuffixBytes - static_cast<int>(ext.toUtf8().size());
    QString safe;
    int bytes = 0;
    for (const char32_t c : name.toUcs4()) {
        const char32_t kept = CannotStand(c) ? U'_' : c;
        bytes += Utf8Bytes(kept);
        if (bytes > budget)
            break;
        safe += QString::fromUcs4(&kept, 1);
    }
    const QString whole = safe + ext;
    if (whole == QLatin1String(".") || whole == QLatin1String(".."))
        safe.fill(QLatin1Char('_'));
    return safe;
}
