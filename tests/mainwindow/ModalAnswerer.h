#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Answers modal dialogs while the code under test waits in them: each step runs on the next
// modal dialog that opens, on the GUI thread. Message box texts are recorded in order.
class TModalAnswerer {
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit TModalAnswerer(std::deque<Step> steps = {});
    void Add(Step step) { FSteps.push_back(std::move(step)); }
    bool Done() const { return FSteps.empty(); }
    QStringList Texts() const { return FTexts; }
    std::vector<QMessageBox::Icon> Icons() const { return FIcons; }

private:
    void Poll();

    QTimer FTimer;
    std::deque<Step> FSteps;
    QPointer<QWidget> FLast;
    QStringList FTexts;
    std::vector<QMessageBox::Icon> FIcons;
};

// Steps: press a message box button, or the child button with a control name.
TModalAnswerer::Step PressBox(QMessageBox::StandardButton button);
TModalAnswerer::Step PressNamed(const char* name);

// Runs the event loop until the condition holds or the time is up; true when it held.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
