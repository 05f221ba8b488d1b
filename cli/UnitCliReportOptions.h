/*
 * Declares the option group that adds --report to a parser and turns its FILE value into the
 * request's report. addOptions must have run on the parser before apply reads it, since both use
 * the one FReport option.
 */
#pragma once

#include "UnitCliOptionGroup.h"

// --report FILE: one JSON line per source of the run.
class TCliReportOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    bool apply(const QCommandLineParser& parser, TCliRequest& request, QString& error) override;

private:
    // The third argument gives the option a value, shown in help as FILE.
    QCommandLineOption FReport{QStringLiteral("report"),
                               QStringLiteral("Write one JSON line per source to FILE: source, "
                                              "outputs, status, reason, seconds."),
                               QStringLiteral("FILE")};
};
