/*
 * Reads --files-from, either a file or '-' for standard input, and adds each non-empty entry to
 * the request's inputs. Entries are split on newlines, or on NUL bytes with --null. An empty
 * entry, such as the one after a trailing newline, is dropped. Giving --null without --files-from
 * is a usage error.
 */
#include "UnitCliListOptions.h"

#include "UnitCliValues.h"

#include <QFile>

#include <cstdio>

namespace {
bool ReadList(const QString& path, QByteArray& data, QString& error) {
    QFile file(path);
    // '-' attaches the file object to the process's stdin stream rather than opening a file named
    // '-'.
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : file.open(QIODevice::ReadOnly);
    if (opened)
        data = file.readAll();
    // A read error after a successful open also fails, so a list that was cut short is not taken
    // as complete.
    if (!opened || file.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("--files-from %1: %2").arg(path, file.errorString()));
    return true;
}
} // namespace

void TCliListOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FFilesFrom);
    parser.addOption(FNull);
}

bool TCliListOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                            QString& error) {
    if (!parser.isSet(FFilesFrom))
        return !parser.isSet(FNull) || Fail(error, QStringLiteral("--null needs --files-from"));
    QByteArray data;
    if (!ReadList(parser.value(FFilesFrom), data, error))
        return false;
    // Names are bytes on disk: decoded as the command line decodes its arguments.
    for (const QByteArray& line : data.split(parser.isSet(FNull) ? '\0' : '\n'))
        if (!line.isEmpty())
            request.Inputs << QFile::decodeName(line);
    return true;
}
