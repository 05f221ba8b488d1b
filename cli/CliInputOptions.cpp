/*
 * Turns the INPUT arguments and -r into the job's source list. Each argument that is a folder
 * becomes its sorted image files, any other argument becomes an absolute file path, and the image
 * count is then taken from the whole list.
 */
#include "CliInputOptions.h"

#include "core/Utility.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {
// The image files of a folder, by path; links to folders are not followed.
QStringList ScanFolder(const QString& folder, bool recursive) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only paths that pass IsSupportedImageFile and are files once links are resolved are
        // kept.
        if (IsSupportedImageFile(path) && QFileInfo(path).isFile())
            files << path;
    }
    files.sort();
    return files;
}
} // namespace

void TCliInputOptions::addOptions(QCommandLineParser& parser) {
    parser.addPositionalArgument(QStringLiteral("INPUT"),
                                 QStringLiteral("Image files and folders."),
                                 QStringLiteral("INPUT..."));
    parser.addOption(FRecursive);
}

TResult<> TCliInputOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    request.Inputs << parser.positionalArguments();
    request.Recursive = parser.isSet(FRecursive);
    // The check is made after appending, so inputs from a --files-from list are enough without any
    // positional argument.
    if (request.Inputs.isEmpty())
        return TFailure{QStringLiteral("no INPUT given")};
    for (const QString& input : request.Inputs) {
        const QFileInfo info(input);
        // A path that does not exist is not a folder, so it is kept as a file path and named as
        // missing later in the run.
        if (info.isDir())
            request.Job.SrcFiles << ScanFolder(info.absoluteFilePath(), request.Recursive);
        else
            request.Job.SrcFiles << info.absoluteFilePath();
    }
    // Counted after every folder is expanded: for example, a file plus a folder of 3 images gives
    // 4.
    request.Job.ImageCount = static_cast<int>(request.Job.SrcFiles.size());
    return {};
}
