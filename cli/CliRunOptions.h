/*
 * Declares the run option group. --jobs takes a count, --quiet is a flag, and both reach the
 * request only through apply.
 */
#pragma once

#include "CliOptionGroup.h"

// -j/--jobs and -q/--quiet: how the run goes.
class TCliRunOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    // The short and long names make one option, so -j 4 and --jobs 4 are the same request.
    QCommandLineOption FJobs{{QStringLiteral("j"), QStringLiteral("jobs")},
                             QStringLiteral("Convert N images at once (default: one per core)."),
                             QStringLiteral("N")};
    // A flag with no value name, so it takes no argument.
    QCommandLineOption FQuiet{{QStringLiteral("q"), QStringLiteral("quiet")},
                              QStringLiteral("No progress bar and no summary; failures are "
                                             "still named.")};
};
