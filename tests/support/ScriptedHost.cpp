/*
 * Answers the engine's questions from queues and logs what it was shown. Every write and every
 * accessor takes FMutex, and the accessors return copies, so the test can read while the engine is
 * still calling. Cancellation sits in an atomic flag that is read without the lock.
 */
#include "support/ScriptedHost.h"

TMsgAnswer TScriptedHost::ask(TMsgIcon icon, const QString& text, TMsgButtons buttons) {
    std::lock_guard lock(FMutex);
    FMessages.push_back({icon, text, buttons});
    if (!Answers.empty()) {
        const TMsgAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // Without a scripted answer, a question with only an Ok button gets Ok and any other button
    // set gets Yes.
    return buttons == TMsgButtons::Ok ? TMsgAnswer::Ok : TMsgAnswer::Yes;
}

TSameNameReply TScriptedHost::askSameName(const QString& tip, const QString& path,
                                          bool showApplyAll) {
    std::lock_guard lock(FMutex);
    FSameName.push_back({tip, path, showApplyAll});
    // An empty queue yields a default-constructed reply.
    if (SameNameReplies.empty())
        return {};
    const TSameNameReply reply = SameNameReplies.front();
    SameNameReplies.pop_front();
    return reply;
}

void TScriptedHost::progressStart(int maximum, const QString& caption) {
    std::lock_guard lock(FMutex);
    FCaptions << caption;
    FMaximum = maximum;
    // FSteps is not reset here, so CancelAfterSteps counts steps since the host was made, across
    // every progress run.
    FValue = 0;
    FOpen = true;
}

void TScriptedHost::progressStep(int increment) {
    int steps = 0;
    {
        std::lock_guard lock(FMutex);
        FValue += increment;
        steps = ++FSteps;
        // With CancelAfterSteps at 3 the third step cancels; at 0 the first step already does,
        // since FSteps is 1 by then.
        if (CancelAfterSteps >= 0 && FSteps >= CancelAfterSteps)
            FCancelled = true;
    }
    // OnStep runs after the lock is released, so it may call the accessors, which lock the same
    // non-recursive mutex, without deadlocking.
    if (OnStep)
        OnStep(steps);
}

void TScriptedHost::progressSetMaximum(int maximum) {
    std::lock_guard lock(FMutex);
    FMaximum = maximum;
}

void TScriptedHost::progressSetValue(int value) {
    std::lock_guard lock(FMutex);
    FValue = value;
}

void TScriptedHost::progressFinish() {
    std::lock_guard lock(FMutex);
    FOpen = false;
}

bool TScriptedHost::isCancelled() const {
    return FCancelled;
}

void TScriptedHost::reportImagesNotAdded(const QStringList& existing,
                                         const QList<TNotAddedImage>& invalid) {
    // Invalid and Types are filled in step, so index i of each belongs to the same file; the
    // report is built before the lock is taken.
    NotAddedReport report{existing, {}, {}};
    for (const TNotAddedImage& image : invalid) {
        report.Invalid << image.Path;
        report.Types << image.Type;
    }
    std::lock_guard lock(FMutex);
    FNotAdded.push_back(std::move(report));
}

std::vector<TScriptedHost::Message> TScriptedHost::messages() const {
    std::lock_guard lock(FMutex);
    return FMessages;
}

QStringList TScriptedHost::messageTexts() const {
    std::lock_guard lock(FMutex);
    QStringList texts;
    for (const Message& message : FMessages)
        texts << message.Text;
    return texts;
}

std::vector<TScriptedHost::SameNameQuestion> TScriptedHost::sameNameQuestions() const {
    std::lock_guard lock(FMutex);
    return FSameName;
}

std::vector<TScriptedHost::NotAddedReport> TScriptedHost::notAddedReports() const {
    std::lock_guard lock(FMutex);
    return FNotAdded;
}

QStringList TScriptedHost::progressCaptions() const {
    std::lock_guard lock(FMutex);
    return FCaptions;
}

int TScriptedHost::progressValue() const {
    std::lock_guard lock(FMutex);
    return FValue;
}

int TScriptedHost::progressMaximum() const {
    std::lock_guard lock(FMutex);
    return FMaximum;
}

bool TScriptedHost::progressOpen() const {
    std::lock_guard lock(FMutex);
    return FOpen;
}
