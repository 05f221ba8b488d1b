/*
 * Answers modal dialogs from a 10 ms timer. On each tick the answerer looks at the active modal
 * widget. The first time it sees a new one, it records a message box's text and icon, then removes
 * and runs the next step. Steps run only while some event loop spins, such as the dialog's own
 * exec() or WaitFor.
 */
#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>

TModalAnswerer::TModalAnswerer(std::deque<Step> steps) : FSteps(std::move(steps)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    // The timer is a member, so polling stops when the answerer is destroyed.
    FTimer.start(10);
}

void TModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // FLast keeps a dialog that stays open from taking a second step. QPointer turns it to null
    // once that dialog is deleted. Nothing is recorded once the steps run out.
    if (!modal || modal == FLast || FSteps.empty())
        return;
    FLast = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        FTexts << box->text();
        FIcons.push_back(box->icon());
    }
    // The step is removed before it runs, so a step that opens another modal dialog lets a later
    // tick answer that one.
    const Step step = std::move(FSteps.front());
    FSteps.pop_front();
    step(modal);
}

TModalAnswerer::Step PressBox(QMessageBox::StandardButton button) {
    return [button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A box that lacks this button is left open.
        if (box && box->button(button))
            box->button(button)->click();
    };
}

TModalAnswerer::Step PressNamed(const char* name) {
    const QString control = QString::fromLatin1(name);
    return [control](QWidget* modal) {
        if (auto* button = modal->findChild<QAbstractButton*>(control))
            button->click();
    };
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // qWait spins events, so timers such as the answerer's keep firing during the wait.
        QTest::qWait(5);
    }
    return true;
}
