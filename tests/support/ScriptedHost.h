#pragma once

#include "core/Host.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

// A host that answers from a script and records what the engine showed.
class TScriptedHost : public IKoHost {
public:
    struct Message {
        TMsgIcon Icon;
        QString Text;
        TMsgButtons Buttons;
    };
    struct NotAddedReport {
        QStringList Existing;
        QStringList Invalid;
        QStringList Types; // of the invalid files, in their order
    };
    struct SameNameQuestion {
        QString Tip;
        QString Path;
        bool ShowApplyAll;
    };

    // Answers handed out in order; when they run out, Yes for Yes/No questions, else Ok.
    std::deque<TMsgAnswer> Answers;
    std::deque<TSameNameReply> SameNameReplies; // when they run out: Cancel
    // isCancelled() turns true once this many progress steps were made; -1 never.
    int CancelAfterSteps = -1;
    // Called after each progress step with the number of steps made so far, outside the lock.
    std::function<void(int)> OnStep;

    TMsgAnswer ask(TMsgIcon icon, const QString& text, TMsgButtons buttons) override;
    TSameNameReply askSameName(const QString& tip, const QString& path, bool showApplyAll) override;
    void progressStart(int maximum, const QString& caption) override;
    void progressStep(int increment) override;
    void progressSetMaximum(int maximum) override;
    void progressSetValue(int value) override;
    void progressFinish() override;
    bool isCancelled() const override;
    void reportImagesNotAdded(const QStringList& existing,
                              const QList<TNotAddedImage>& invalid) override;

    void cancel() { FCancelled = true; }
    std::vector<Message> messages() const;
    QStringList messageTexts() const;
    std::vector<SameNameQuestion> sameNameQuestions() const;
    std::vector<NotAddedReport> notAddedReports() const;
    QStringList progressCaptions() const;
    int progressValue() const;
    int progressMaximum() const;
    bool progressOpen() const;

private:
    mutable std::mutex FMutex;
    std::vector<Message> FMessages;
    std::vector<SameNameQuestion> FSameName;
    std::vector<NotAddedReport> FNotAdded;
    QStringList FCaptions;
    int FValue = 0;
    int FMaximum = 0;
    int FSteps = 0;
    bool FOpen = false;
    std::atomic<bool> FCancelled{false};
};
