#pragma once

#include "CliOptionGroup.h"

// --shard K/N: the K-th of N parts of the sources, numbered as the whole batch numbers them,
// so that N processes, on one machine or many, make the outputs of one run.
class TCliShardOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FShard{QStringLiteral("shard"),
                              QStringLiteral("Convert only the K-th of N equal parts of the "
                                             "sources, as found and sorted (K from 1 to N)."),
                              QStringLiteral("K/N")};
};
