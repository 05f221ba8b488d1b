/*
 * Reads the --files-from list from a file or standard input, splits it on newlines or on NUL with
 * -0, and appends its non-empty entries to the request's inputs. Giving -0 without --files-from is
 * a usage error.
 */
#include "CliListOptions.h"

#include <QFile>

#include <cstdio>

namespace {
TResult<QByteArray> ReadList(const QString& path) {
    QFile file(path);
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : file.open(QIODevice::ReadOnly);
    // Errors are checked after readAll, so a list cut short by a read error fails as a whole and
    // is not used in part.
    const QByteArray data = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError)
        return TFailure{QStringLiteral("--files-from %1: %2").arg(path, file.errorString())};
    return data;
}
} // namespace

void TCliListOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FFilesFrom);
    parser.addOption(FNull);
}

TResult<> TCliListOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    if (!parser.isSet(FFilesFrom) && parser.isSet(FNull))
        return TFailure{QStringLiteral("--null needs --files-from")};
    if (!parser.isSet(FFilesFrom))
        return {};
    const TResult<QByteArray> data = ReadList(parser.value(FFilesFrom));
    if (!data.ok())
        return TFailure{data.error()};
    // Names are bytes on disk: decoded as the command line decodes its arguments.
    for (const QByteArray& line : data.value().split(parser.isSet(FNull) ? '\0' : '\n'))
        if (!line.isEmpty())
            request.Inputs << QFile::decodeName(line);
    return {};
}
