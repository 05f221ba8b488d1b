/*
 * Declares the destination option group: addOptions registers both options on a parser, and apply
 * reads them into the request after parsing.
 */
#pragma once

#include "CliOptionGroup.h"

// -d/--dest DIR or --same-folder: where the outputs go.
class TCliDestinationOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    // Takes a value named DIR; -d and --dest name the same option.
    QCommandLineOption FDest{{QStringLiteral("d"), QStringLiteral("dest")},
                             QStringLiteral("Write the outputs into DIR (created when missing)."),
                             QStringLiteral("DIR")};
    QCommandLineOption FSameFolder{QStringLiteral("same-folder"),
                                   QStringLiteral("Write every output beside its source.")};
};
