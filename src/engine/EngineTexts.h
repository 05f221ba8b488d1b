#pragma once

#include <QFileInfo>
#include <QString>

// Texts the conversion shows, exactly as the user is to read them.
namespace EngineText {
inline QString SourceMissingAtStart() {
    return QStringLiteral("Source file does't exist.Skip all?");
}
inline QString SourceVanished() {
    return QStringLiteral("Source file does not exist. Skip all?");
}
inline QString EmptyDocumentName() {
    return QStringLiteral("File name can't be empty");
}
inline QString FileExists() {
    return QStringLiteral("The file already exists");
}
inline QString Converting() {
    return QStringLiteral("Converting...");
}
// Asked before a missing destination folder is created.
inline QString CreateFolderQuestion() {
    return QStringLiteral(
        "The specified destination folder does not exist.\r\nDo you want to create it? ");
}
// The start of the question asked when an output that exists cannot be overwritten.
inline QString CantOverwriteLead() {
    return QStringLiteral("Can't overwrite file \"");
}
inline QString CantOverwrite(const QString& path) {
    return CantOverwriteLead() + path +
           QStringLiteral("\"\r\nClick yes to rename this file, or no to skip this file");
}
// A source that could not be converted, with the reason.
inline QString CannotConvert(const QString& source, const QString& reason) {
    return QStringLiteral("Can't convert \"%1\"\r\n%2").arg(source, reason);
}
// An output that could not be put in place, with the reason.
inline QString CannotWrite(const QString& target, const QString& reason) {
    return QStringLiteral("Can't write file \"%1\"\r\n%2").arg(target, reason);
}
// The destination folder is full or read-only: the run stops with this one message.
inline QString DestinationFailed(const QString& folder, const QString& reason) {
    return QStringLiteral("Can't write to \"%1\"\r\n%2\r\nThe conversion was stopped.")
        .arg(folder, reason);
}
// The count of a finished run; a one-document output is named under it.
inline QString Completed(int converted, int total, const QString& document) {
    const QString count = QStringLiteral("%1/%2 image(s) are converted.").arg(converted).arg(total);
    if (document.isEmpty())
        return count;
    return count + QStringLiteral("\nDocument: ") + QFileInfo(document).fileName();
}
} // namespace EngineText
