#pragma once

#include "CliOptionGroup.h"

// --files-from FILE and -0/--null: inputs read from a list, for batches too long for a
// command line. They come before the INPUT arguments.
class TCliListOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FFilesFrom{QStringLiteral("files-from"),
                                  QStringLiteral("Also take the files and folders listed in "
                                                 "FILE, one a line ('-': standard input)."),
                                  QStringLiteral("FILE")};
    QCommandLineOption FNull{{QStringLiteral("0"), QStringLiteral("null")},
                             QStringLiteral("The --files-from list is NUL-separated.")};
};
