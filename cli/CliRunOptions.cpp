/*
 * Reads -q/--quiet and -j/--jobs into the request. Quiet is always set, while Jobs keeps its
 * default unless --jobs is given.
 */
#include "CliRunOptions.h"

namespace {
constexpr int MaxJobs = 256;
}

void TCliRunOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FJobs);
    parser.addOption(FQuiet);
}

TResult<> TCliRunOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    request.Quiet = parser.isSet(FQuiet);
    if (!parser.isSet(FJobs))
        return {};
    bool ok = false;
    request.Jobs = parser.value(FJobs).toInt(&ok);
    // A non-number, zero, a negative or anything above 256 is refused. For example, 300 fails with
    // the "1 to 256" message.
    if (!ok || request.Jobs < 1 || request.Jobs > MaxJobs)
        return TFailure{QStringLiteral("--jobs wants a number from 1 to %1").arg(MaxJobs)};
    return {};
}
