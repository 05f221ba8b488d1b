#pragma once

#include "CliOptionGroup.h"

// -f/--format: the output format with the options a fresh window would give it; without it a
// profile's format and options stay, and naming the profile's own format keeps its options.
class TCliFormatOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FFormat{{QStringLiteral("f"), QStringLiteral("format")},
                               QStringLiteral("Output format: jpg, bmp, png, pdf, tga, tif, gif "
                                              "or psd (default jpg, or the profile's)."),
                               QStringLiteral("FORMAT"),
                               QStringLiteral("jpg")};
};
