#pragma once

#include "CliOptionGroup.h"

// --set FIELD=VALUE: any field of the format's option record, by its name.
class TCliSetOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FSet{QStringLiteral("set"),
                            QStringLiteral("Set a field of the format's options, e.g. Quality=90, "
                                           "Progressive=true, Compression=5, PageW=595, "
                                           "Title=Holiday. May be repeated."),
                            QStringLiteral("FIELD=VALUE")};
};

// Sets one field of the option record by name (case-insensitive); fails when the record has
// no such field or the value does not fit it.
TResult<> SetFormatField(TFormatInfo& options, const QString& field, const QString& value);
