/*
 * Registers the --report option and, only when it is given, gives the request a new report opened
 * on the named file; an open failure returns false with error filled in.
 */
#include "UnitCliReportOptions.h"

#include "UnitCliReport.h"

void TCliReportOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FReport);
}

bool TCliReportOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                              QString& error) {
    // Without the option the request keeps no report and applying still succeeds.
    if (!parser.isSet(FReport))
        return true;
    request.Report = std::make_shared<TCliReport>();
    return request.Report->open(parser.value(FReport), error);
}
