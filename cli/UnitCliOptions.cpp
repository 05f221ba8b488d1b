#include "UnitCliOptions.h"

#include "core/UnitVersion.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {
void Print(FILE* stream, const QString& text) {
    QTextStream out(stream);
    out << text;
}

int UsageError(const QString& message) {
    Print(stderr, QStringLiteral("orvelle-cli: %1\nTry 'orvelle-cli --help'.\n").arg(message));
    return ceUsage;
}
} // namespace

int RunCliOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts a batch of photographs: watermark, resize, correct, frame, rename "
                       "and convert them in one pass."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("V"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);

    if (!parser.parse(arguments))
        return UsageError(parser.errorText());
    if (parser.isSet(help)) {
        Print(stdout, parser.helpText());
        return ceAllWritten;
    }
    if (parser.isSet(version)) {
        Print(stdout, QStringLiteral("orvelle-cli " ORVELLE_VERSION "\n"));
        return ceAllWritten;
    }
    if (!parser.positionalArguments().isEmpty())
        return UsageError(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    return UsageError(QStringLiteral("nothing to do"));
}
