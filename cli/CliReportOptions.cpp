/*
 * Registers --report and, when it is given, gives the request a report and returns the result of
 * opening it on the named file.
 */
#include "CliReportOptions.h"

#include "CliReport.h"

void TCliReportOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FReport);
}

TResult<> TCliReportOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    if (!parser.isSet(FReport))
        return {};
    request.Report = std::make_shared<TCliReport>();
    return request.Report->open(parser.value(FReport));
}
