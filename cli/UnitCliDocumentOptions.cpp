/*
 * Turns --one-document into a job that writes every source into one named file. It refuses a
 * single document, whether set here or by a profile, when output goes beside each source.
 */
#include "UnitCliDocumentOptions.h"

void TCliDocumentOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FDocument);
}

bool TCliDocumentOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                                QString& error) {
    if (parser.isSet(FDocument)) {
        const TImageFormat format = request.Job.Format;
        // Only pdf, tif and gif are accepted here. The format group applies before this one, so
        // request.Job.Format already holds the chosen format.
        if (format != ifPdf && format != ifTiff && format != ifGif) {
            error = QStringLiteral("--one-document needs the format pdf, tif or gif");
            return false;
        }
        request.Job.InOneDoc = true;
        request.Job.EdtName = parser.value(FDocument);
    }
    // Also a profile's one document: beside every source is no one place for it.
    if (request.Job.InOneDoc && request.Job.SaveInSourceFolder) {
        error = QStringLiteral("one document (--one-document or the profile's) needs --dest");
        return false;
    }
    return true;
}
