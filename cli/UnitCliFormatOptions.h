#pragma once

#include "UnitCliOptionGroup.h"

// -f/--format: the output format with the options a fresh window would give it.
class TCliFormatOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    bool apply(const QCommandLineParser& parser, TCliRequest& request, QString& error) override;

private:
    QCommandLineOption FFormat{{QStringLiteral("f"), QStringLiteral("format")},
                               QStringLiteral("Output format: jpg, bmp, png, pdf, tga, tif, gif "
                                              "or psd (default jpg)."),
                               QStringLiteral("FORMAT"),
                               QStringLiteral("jpg")};
};
