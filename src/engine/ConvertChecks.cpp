/*
 * Checks the rename pattern and the destination folder before a conversion. Each refusal shows an
 * error through the host and yields false, and a missing folder is created only after the user
 * answers Yes.
 */
#include "engine/ConvertChecks.h"

#include "core/DataRecord.h"
#include "core/Utility.h"
#include "engine/EngineTexts.h"

namespace {
const QString EmptyPatternMessage = QStringLiteral("Please input valid output file name");
const QString ForbiddenMessage =
    QStringLiteral("Output file name can not contain any of the following characters: "
                   "\\/:*?\"<>|");
// Tested in this order; the message lists "|" too, which passes.
const QString ForbiddenCharacters = QStringLiteral("?:*<>\"\\/");

const QString EmptyFolderMessage =
    QStringLiteral("The specified destination folder can't be empty.");
const QString AccessDeniedMessage =
    QStringLiteral("Access is denied.\r\nWe recommend you change a Directory to save image(s).");
const QString CreateFailedMessage = QStringLiteral(
    "Failed to create specified folder.\r\nWe recommend you change a Directory to save image(s).");

// Returns false so that a check can return its refusal in one line.
bool Refuse(IKoHost& host, const QString& message, TMsgButtons buttons = TMsgButtons::Ok) {
    host.ask(TMsgIcon::Error, message, buttons);
    return false;
}

bool CreateOnRequest(IKoHost& host, const QString& folder) {
    // Any answer other than Yes refuses without a message, while a failed creation shows its own
    // error.
    if (host.ask(TMsgIcon::Question, EngineText::CreateFolderQuestion(), TMsgButtons::YesNo) !=
        TMsgAnswer::Yes)
        return false;
    return ForceFolders(folder) || Refuse(host, CreateFailedMessage);
}
} // namespace

bool CheckRenamePattern(IKoHost& host, const QString& pattern, int preset) {
    // An empty pattern is refused only under the Custom preset; under any other preset it goes on
    // to the character test.
    if (pattern.isEmpty() && preset == rpCustom)
        return Refuse(host, EmptyPatternMessage);
    // The first forbidden character found ends the test with one message, however many the pattern
    // holds.
    for (const QChar c : ForbiddenCharacters) {
        if (pattern.contains(c))
            return Refuse(host, ForbiddenMessage);
    }
    return true;
}

bool CheckDestination(IKoHost& host, const QString& folder) {
    switch (CheckDestinationFolder(folder)) {
    case dcUsable:
        return true;
    case dcEmpty:
        return Refuse(host, EmptyFolderMessage, TMsgButtons::Yes);
    case dcNotWritable:
        return Refuse(host, AccessDeniedMessage);
    case dcMissing:
        return CreateOnRequest(host, folder);
    }
    // A value outside the listed cases refuses without a message.
    return false;
}
