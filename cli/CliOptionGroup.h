#pragma once

#include "CliRequest.h"
#include "core/Result.h"

#include <QCommandLineParser>
#include <QString>

// One group of command-line options: it declares its options and turns what was given into
// the request. Groups apply in the order of CliOptionGroups().
class ICliOptionGroup {
public:
    virtual ~ICliOptionGroup() = default;
    virtual void addOptions(QCommandLineParser& parser) = 0;
    // The usage error, if any, in the words printed after "orvelle-cli: ".
    virtual TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) = 0;
};
