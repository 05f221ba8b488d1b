#pragma once

#include "CliOptionGroup.h"

// --one-document NAME: every image into one PDF or TIFF document, or one animated GIF.
class TCliDocumentOptions : public ICliOptionGroup {
public:
    void addOptions(QCommandLineParser& parser) override;
    TResult<> apply(const QCommandLineParser& parser, TCliRequest& request) override;

private:
    QCommandLineOption FDocument{
        QStringLiteral("one-document"),
        QStringLiteral("Write all images into the one document NAME (pdf, tif, gif)."),
        QStringLiteral("NAME")};
};
