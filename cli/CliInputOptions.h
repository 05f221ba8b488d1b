#pragma once

#include "CliOptionGroup.h"

// INPUT... (files and folders, after those of --files-from) and -r/--recursive: the sources
// of the job.
class TCliInputOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FRecursive{{QStringLiteral("r"), QStringLiteral("recursive")},
                                  QStringLiteral("Also take the images of sub-folders.")};
};
