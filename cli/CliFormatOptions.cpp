/*
 * Sets the job's output format from -f/--format. A profile's format and options stay when -f is
 * absent or names that same format. Otherwise the lowercased value is matched against each
 * selectable format's extension: a match gets options gathered from default panel values, and no
 * match fails, quoting the value as typed.
 */
#include "CliFormatOptions.h"

#include "core/FormatInfo.h"
#include "core/Version.h"

#include <variant>

void TCliFormatOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FFormat);
}

TResult<> TCliFormatOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    // A profile's format stands unless the command line names one.
    const bool hasOptions = !std::holds_alternative<std::monostate>(request.Job.PFormatInfo);
    if (hasOptions && !parser.isSet(FFormat))
        return {};
    // With neither a profile nor -f, value() yields the option's default, jpg.
    const QString wanted = parser.value(FFormat).toLower();
    for (int format = 0; format < SelectableFormatCount; ++format) {
        if (GetFormatExt(format) != wanted)
            continue;
        // The same format keeps the profile's options; another one starts fresh.
        if (hasOptions && format == request.Job.Format)
            return {};
        request.Job.Format = static_cast<TImageFormat>(format);
        request.Job.InOneDoc = false;
        request.Job.PFormatInfo = *GatherFormatInfo(request.Job.Format, TFormatPanelValues{},
                                                    QStringLiteral(ORVELLE_TITLE));
        return {};
    }
    return TFailure{QStringLiteral("unknown format '%1'").arg(parser.value(FFormat))};
}
