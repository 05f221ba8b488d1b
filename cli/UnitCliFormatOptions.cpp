/*
 * Finds -f/--format among the selectable formats by its extension. It sets the job's format
 * together with the format options that a fresh window would give it.
 */
#include "UnitCliFormatOptions.h"

#include "core/UnitFormatInfo.h"
#include "core/UnitVersion.h"

void TCliFormatOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FFormat);
}

bool TCliFormatOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                              QString& error) {
    const QString wanted = parser.value(FFormat).toLower();
    // The given value is lowered before it is compared with each format's extension, so 'PNG'
    // matches png. With no --format the parser gives its default of jpg, so this loop always has a
    // value to match.
    for (int format = 0; format < SelectableFormatCount; ++format) {
        if (GetFormatExt(format) != wanted)
            continue;
        request.Job.Format = static_cast<TImageFormat>(format);
        request.Job.PFormatInfo = *GatherFormatInfo(request.Job.Format, TFormatPanelValues{},
                                                    QStringLiteral(ORVELLE_TITLE));
        return true;
    }
    error = QStringLiteral("unknown format '%1'").arg(parser.value(FFormat));
    return false;
}
