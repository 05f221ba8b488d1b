#pragma once

#include "watermark/TextFont.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QString>

// An installed family without a regular face, or one made for the test from a bold face of
// the machine's fonts under a family name of its own; empty when there is neither.
inline QString FamilyWithoutRegularFace() {
    for (const QString& family : QFontDatabase::families()) {
        if (!FontFaces(family).isEmpty() && !FontFaces(family).contains(0))
            return family;
    }
    const QByteArray name = "Liberation Sans";
    const QByteArray renamed = "OrvelleBoldOnly";
    QDirIterator files(QStringLiteral("/usr/share/fonts"),
                       {QStringLiteral("LiberationSans-Bold.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (!files.hasNext())
        return {};
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    // The name table holds the family in single bytes and in UTF-16; both keep their length.
    data.replace(name, renamed);
    const auto wide = [](const QByteArray& text) {
        QByteArray utf16;
        for (const char c : text)
            utf16.append('\0').append(c);
        return utf16;
    };
    data.replace(wide(name), wide(renamed));
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}
