#pragma once

#include "UnitCliRequest.h"

#include <QCommandLineParser>
#include <QString>

// One group of command-line options: it declares its options and turns what was given into
// the request. Groups apply in the order of CliOptionGroups().
class ICliOptionGroup {
public:
    virtual ~ICliOptionGroup() = default;
    virtual void addOptions(QCommandLineParser& parser) = 0;
    // False with `error` set on a usage error.
    virtual bool apply(const QCommandLineParser& parser, TCliRequest& request, QString& error) = 0;
};
