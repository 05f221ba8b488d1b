/*
 * Maps the --on-exists and --on-missing words, matched in any case, onto the request's answers.
 * Any other word is a usage error.
 */
#include "CliPolicyOptions.h"

void TCliPolicyOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FOnExists);
    parser.addOption(FOnMissing);
}

TResult<> TCliPolicyOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    // The option has a default, so when it is not given this reads as rename rather than as an
    // empty string.
    const QString exists = parser.value(FOnExists).toLower();
    if (exists == QLatin1String("rename"))
        request.OnExists = TSameNameAnswer::Rename;
    else if (exists == QLatin1String("overwrite"))
        request.OnExists = TSameNameAnswer::Overwrite;
    else if (exists == QLatin1String("skip"))
        request.OnExists = TSameNameAnswer::Skip;
    else
        return TFailure{QStringLiteral("--on-exists is rename, overwrite or skip")};
    const QString missing = parser.value(FOnMissing).toLower();
    if (missing != QLatin1String("skip") && missing != QLatin1String("stop"))
        return TFailure{QStringLiteral("--on-missing is skip or stop")};
    // Only skip and stop get this far, so false here means stop.
    request.SkipMissing = missing == QLatin1String("skip");
    return {};
}
