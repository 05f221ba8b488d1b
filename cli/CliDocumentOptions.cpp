/*
 * Turns on one document for the job when the option is given, checks that the format allows it,
 * and refuses one document saved beside the sources.
 */
#include "CliDocumentOptions.h"

void TCliDocumentOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FDocument);
}

TResult<> TCliDocumentOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    if (parser.isSet(FDocument)) {
        // Reads the format already in request.Job; only pdf, tif and gif are accepted.
        const TImageFormat format = request.Job.Format;
        if (format != ifPdf && format != ifTiff && format != ifGif)
            return TFailure{QStringLiteral("--one-document needs the format pdf, tif or gif")};
        request.Job.InOneDoc = true;
        // The name is stored exactly as given.
        request.Job.EdtName = parser.value(FDocument);
    }
    // Also a profile's one document: beside every source is no one place for it.
    if (request.Job.InOneDoc && request.Job.SaveInSourceFolder)
        return TFailure{
            QStringLiteral("one document (--one-document or the profile's) needs --dest")};
    return {};
}
