/*
 * Declares the option group for --report. Its one valued option names the report file, and the
 * request gets a report only when the option is given.
 */
#pragma once

#include "CliOptionGroup.h"

// --report FILE: one JSON line per source of the run.
class TCliReportOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    // FILE is the value name that the help shows after --report.
    QCommandLineOption FReport{QStringLiteral("report"),
                               QStringLiteral("Write one JSON line per source to FILE: source, "
                                              "outputs, status, reason, seconds."),
                               QStringLiteral("FILE")};
};
