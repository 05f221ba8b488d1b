/*
 * Applies a skin file to the whole application, as a style sheet or as a palette depending on the
 * file's suffix. The last applied file is kept in a function-local static, so a repeat call
 * returns early. Each kind undoes the other: a style sheet starts from the style's standard
 * palette, and a palette clears any style sheet. Unlisted palette roles keep the style's standard
 * colours, not the ones in use.
 */
#include "core/ui/Skin.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>
#include <QPalette>
#include <QSettings>
#include <QStyle>

#include <optional>

namespace {
QString& AppliedSkin() {
    static QString applied;
    return applied;
}

std::optional<QString> ReadStyleSheet(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void ReadPaletteGroup(QSettings& ini, const QString& section, QPalette& palette,
                      std::initializer_list<QPalette::ColorGroup> groups) {
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    ini.beginGroup(section);
    for (const QString& key : ini.childKeys()) {
        // Keys are matched to QPalette role names; an unknown name gives -1 and its line is
        // skipped, as is any colour that QColor cannot parse.
        const int role = roles.keyToValue(key.toLatin1().constData());
        const QColor color(ini.value(key).toString());
        if (role < 0 || role >= QPalette::NColorRoles || !color.isValid())
            continue;
        for (QPalette::ColorGroup group : groups)
            palette.setColor(group, static_cast<QPalette::ColorRole>(role), color);
    }
    ini.endGroup();
}

std::optional<QPalette> ReadPalette(const QString& fileName) {
    // QSettings reports no error for a missing file, so without this check a missing file would
    // apply the plain standard palette and report success.
    if (!QFileInfo(fileName).isFile())
        return std::nullopt;
    QSettings ini(fileName, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return std::nullopt;
    QPalette palette = QApplication::style()->standardPalette();
    // [Palette] is read first so the group sections override it. For example, Window=#fff there
    // and Window=#888 under [Disabled] leave disabled windows grey and the rest white.
    ReadPaletteGroup(ini, QStringLiteral("Palette"), palette,
                     {QPalette::Active, QPalette::Inactive, QPalette::Disabled});
    ReadPaletteGroup(ini, QStringLiteral("Active"), palette, {QPalette::Active});
    ReadPaletteGroup(ini, QStringLiteral("Inactive"), palette, {QPalette::Inactive});
    ReadPaletteGroup(ini, QStringLiteral("Disabled"), palette, {QPalette::Disabled});
    return palette;
}

bool ApplyStyleSheet(const QString& fileName) {
    const std::optional<QString> sheet = ReadStyleSheet(fileName);
    if (!sheet)
        return false;
    QApplication::setPalette(QApplication::style()->standardPalette());
    qApp->setStyleSheet(*sheet);
    return true;
}

bool ApplyPalette(const QString& fileName) {
    const std::optional<QPalette> palette = ReadPalette(fileName);
    if (!palette)
        return false;
    qApp->setStyleSheet(QString());
    QApplication::setPalette(*palette);
    return true;
}
} // namespace

bool LoadSkin(const QString& fileName) {
    if (fileName.isEmpty())
        return false;
    if (fileName == AppliedSkin())
        return true;
    // The suffix is lowered first, so ".SKN" counts as a style sheet too.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    bool applied = false;
    if (suffix == QLatin1String("skn"))
        applied = ApplyStyleSheet(fileName);
    else if (suffix == QLatin1String("ini"))
        applied = ApplyPalette(fileName);
    if (applied)
        AppliedSkin() = fileName;
    return applied;
}

QString CurrentSkin() {
    return AppliedSkin();
}
