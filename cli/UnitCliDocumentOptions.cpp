#include "UnitCliDocumentOptions.h"

void TCliDocumentOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FDocument);
}

bool TCliDocumentOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                                QString& error) {
    if (!parser.isSet(FDocument))
        return true;
    const TImageFormat format = request.Job.Format;
    if (format != ifPdf && format != ifTiff && format != ifGif) {
        error = QStringLiteral("--one-document needs the format pdf, tif or gif");
        return false;
    }
    if (request.Job.SaveInSourceFolder) {
        error = QStringLiteral("--one-document needs --dest");
        return false;
    }
    request.Job.InOneDoc = true;
    request.Job.EdtName = parser.value(FDocument);
    return true;
}
