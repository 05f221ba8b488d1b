/*
 * Turns a proposed name into one path component, and checks a given name against the same rules.
 * Both share CannotStand, which marks "/", the C0 controls, DEL and the C1 controls 0x80–0x9F.
 */
#include "core/FileName.h"

#include <QList>

#include <algorithm>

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
    // Budget in UTF-8 bytes left for the name: with ext ".jpg" it is 255 - 4 - 4 = 247.
    const int budget = MaxFileNameBytes - UniqueSuffixBytes - static_cast<int>(ext.toUtf8().size());
    QString safe;
    int bytes = 0;
    for (const char32_t c : name.toUcs4()) {
        const char32_t kept = CannotStand(c) ? U'_' : c;
        bytes += Utf8Bytes(kept);
        // Stops at the first character that would pass the budget, so the name is cut there and
        // nothing after it is kept.
        if (bytes > budget)
            break;
        safe += QString::fromUcs4(&kept, 1);
    }
    const QString whole = safe + ext;
    if (whole == QLatin1String(".") || whole == QLatin1String(".."))
        safe.fill(QLatin1Char('_'));
    return safe;
}

bool IsStorableFileName(const QString& name, const QString& ext) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QList<uint> chars = name.toUcs4();
    if (std::any_of(chars.begin(), chars.end(), [](uint c) { return CannotStand(c); }))
        return false;
    const QByteArray bytes = (name + ext).toUtf8();
    // Lone surrogates do not survive the trip to UTF-8 and back.
    if (QString::fromUtf8(bytes) != name + ext)
        return false;
    return bytes.size() <= MaxFileNameBytes;
}
