/*
 * Checks the Qt host that conversion code uses to ask questions, show progress and report errors.
 * Each modal box is driven by a TModalAnswerer, which records the box's text and icon and presses
 * a button. Message boxes and the same-name dialog are checked for what they show and for the
 * answer each button gives. Progress tests open the dialog with progressStart, feed it steps or
 * values, and close it with progressFinish, after which ProgressDialog is null. Other tests call
 * the host from a worker thread, abandon it while a worker waits, and gather a run's reports to
 * list them in one box.
 */
#include "engine/ui/MessageBox.h"
#include "engine/ui/ProcessDlg.h"
#include "engine/ui/QtHost.h"
#include "engine/ui/SameNameMessage.h"

#include "ModalAnswerer.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
// One row of the table: the icon and buttons asked for, the Qt icon expected on the box, the
// button the answerer presses, and the answer ask must then return.
struct MessageCase {
    const char* Name;
    TMsgIcon Icon;
    TMsgButtons Buttons;
    QMessageBox::Icon ShownIcon;
    QMessageBox::StandardButton Pressed;
    TMsgAnswer Expected;
};

TEST(QtHost, MessageBoxesShowTheirIconTextAndButtons) {
    const MessageCase cases[] = {
        {"error ok", TMsgIcon::Error, TMsgButtons::Ok, QMessageBox::Critical, QMessageBox::Ok,
         TMsgAnswer::Ok},
        {"warning yes/no, yes", TMsgIcon::Warning, TMsgButtons::YesNo, QMessageBox::Warning,
         QMessageBox::Yes, TMsgAnswer::Yes},
        {"question yes/no, no", TMsgIcon::Question, TMsgButtons::YesNo, QMessageBox::Question,
         QMessageBox::No, TMsgAnswer::No},
        {"information yes only", TMsgIcon::Information, TMsgButtons::Yes, QMessageBox::Information,
         QMessageBox::Yes, TMsgAnswer::Yes},
    };
    QWidget window;
    TQtHost host(&window);
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QMessageBox::StandardButtons shownButtons;
        // The handler records the buttons before it presses one, since the box is gone once it is
        // answered.
        TModalAnswerer answerer({[&](QWidget* modal) {
            shownButtons = static_cast<QMessageBox*>(modal)->standardButtons();
            PressBox(c.Pressed)(modal);
        }});
        // The text is shown as it stands, never as markup.
        const QString text = QStringLiteral("Can't <b>go</b> on\r\nsecond line");
        EXPECT_EQ(host.ask(c.Icon, text, c.Buttons), c.Expected);
        ASSERT_EQ(answerer.Texts(), QStringList{text});
        EXPECT_EQ(answerer.Icons().front(), c.ShownIcon);
        // The expected buttons follow from the set asked for: YesNo shows Yes and No, Yes shows
        // Yes alone, and the remaining set here, Ok, shows Ok.
        const QMessageBox::StandardButtons expectedButtons =
            c.Buttons == TMsgButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
            : c.Buttons == TMsgButtons::Yes ? QMessageBox::StandardButtons(QMessageBox::Yes)
                                            : QMessageBox::StandardButtons(QMessageBox::Ok);
        EXPECT_EQ(shownButtons, expectedButtons);
    }
}

// One row: the object name of the button to press, whether to tick apply-to-all first, and the
// answer expected.
struct SameNameCase {
    const char* Name;
    const char* Button;
    bool TickApplyAll;
    TSameNameAnswer Expected;
};

TEST(QtHost, SameNameDialogGivesTheAnswerOfEachButton) {
    const SameNameCase cases[] = {
        {"rename", "btn_Rename", false, TSameNameAnswer::Rename},
        {"overwrite to all", "btn_Overwrite", true, TSameNameAnswer::Overwrite},
        {"skip to all", "btn_Skip", true, TSameNameAnswer::Skip},
        {"cancel", "btn_Cancel", false, TSameNameAnswer::Cancel},
    };
    QWidget window;
    TQtHost host(&window);
    for (const SameNameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case first checks the title, tip and file name, and that the apply-to-all box is
        // visible and unticked, as the last argument true asks.
        TModalAnswerer answerer({[&](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("File Already Exists"));
            EXPECT_EQ(modal->findChild<QLabel*>(QStringLiteral("lbl_tip"))->text(),
                      QStringLiteral("The file already exists"));
            EXPECT_EQ(modal->findChild<QLabel*>(QStringLiteral("lbl_fileName"))->text(),
                      QStringLiteral("/out/a.jpg"));
            auto* applyAll = modal->findChild<QCheckBox*>(QStringLiteral("cb_applytoall"));
            EXPECT_FALSE(applyAll->isHidden());
            EXPECT_FALSE(applyAll->isChecked());
            applyAll->setChecked(c.TickApplyAll);
            PressNamed(c.Button)(modal);
        }});
        const TSameNameReply reply = host.askSameName(QStringLiteral("The file already exists"),
                                                      QStringLiteral("/out/a.jpg"), true);
        // Done is checked so that the reply is known to come from the pressed button.
        EXPECT_TRUE(answerer.Done());
        EXPECT_EQ(reply.Answer, c.Expected);
        // The tick set in the handler comes back as ApplyToAll, which lets an Overwrite or Skip
        // carry to all files.
        EXPECT_EQ(reply.ApplyToAll, c.TickApplyAll);
    }
}

TEST(SameNameMsgDlg, HidesApplyToAllAndKeepsTheEndOfLongPaths) {
    TSameNameMsgDlg dialog;
    // The last argument false hides apply-to-all, as checked below.
    dialog.Initialize(QString(), QStringLiteral("File already exists in conversion list"), false);
    // The path is a slash, 90 letters and .jpg, 95 characters in all; the label keeps its last 74
    // characters behind three dots, 77 in all.
    const QString path =
        QStringLiteral("/") + QString(90, QLatin1Char('d')) + QStringLiteral(".jpg");
    dialog.SetFileName(path);
    const QString shown = dialog.findChild<QLabel*>(QStringLiteral("lbl_fileName"))->text();
    EXPECT_EQ(shown, QStringLiteral("...") + path.right(74));
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("cb_applytoall"))->isHidden());
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("btn_Rename"))->isDefault());
    // Closing it any other way is Cancel.
    dialog.open();
    dialog.reject();
    EXPECT_EQ(dialog.Answer(), TSameNameAnswer::Cancel);
}

TEST(QtHost, ConvertingAsksBeforeItStops) {
    QWidget window;
    TQtHost host(&window);
    // Under the caption Converting..., pressing cancel asks before stopping; the dialog stays on
    // top but is not modal, so the main window still takes input.
    host.progressStart(5, QStringLiteral("Converting..."));
    TprocessDlg* dialog = host.ProgressDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog->isModal());
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("btn_cancel"));

    // The handlers answer the boxes in turn: No to the first stop question, Yes to the second.
    TModalAnswerer answerer({PressBox(QMessageBox::No), PressBox(QMessageBox::Yes)});
    cancel->click();
    // The question comes after the click, so it is waited for rather than checked at once.
    ASSERT_TRUE(WaitFor([&] { return answerer.Texts().size() == 1; }));
    EXPECT_EQ(answerer.Texts().front(),
              QStringLiteral("Are you sure you want to stop converting?"));
    EXPECT_EQ(answerer.Icons().front(), QMessageBox::Question);
    // Waiting until no modal box is left makes sure the No answer has been handled before
    // isCancelled is read.
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activeModalWidget(); }));
    EXPECT_FALSE(host.isCancelled());
    EXPECT_TRUE(dialog->isVisible());

    cancel->click();
    // Yes cancels the run and hides the dialog.
    ASSERT_TRUE(WaitFor([&] { return host.isCancelled(); }));
    EXPECT_FALSE(dialog->isVisible());
    host.progressFinish();
    // A new run starts uncancelled.
    host.progressStart(2, QStringLiteral("Converting..."));
    EXPECT_FALSE(host.isCancelled());
    host.progressFinish();
}

TEST(QtHost, OtherWorkStopsAtOnce) {
    QWidget window;
    TQtHost host(&window);
    // Work under another caption, here Loading..., is cancelled by the click itself, with no
    // question shown.
    host.progressStart(3, QStringLiteral("Loading..."));
    host.ProgressDialog()->findChild<QPushButton*>(QStringLiteral("btn_cancel"))->click();
    EXPECT_TRUE(host.isCancelled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    host.progressFinish();
}

TEST(QtHost, ProgressShowsCaptionAndPercentage) {
    QWidget window;
    TQtHost host(&window);
    host.progressStart(4, QStringLiteral("Analysing..."));
    TprocessDlg* dialog = host.ProgressDialog();
    // With a maximum of 4, steps of 1 and 2 give a value of 3, which shows as 75%; later a value
    // of 3 against a maximum of 6 shows as 50%.
    host.progressStep(1);
    host.progressStep(2);
    auto* gauge = dialog->findChild<QProgressBar*>(QStringLiteral("sg_progress"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Analysing..."));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("lbl_tip"))->text(),
              QStringLiteral("Analysing..."));
    EXPECT_EQ(gauge->text(), QStringLiteral("75%"));
    host.progressSetMaximum(6);
    host.progressSetValue(3);
    EXPECT_EQ(gauge->text(), QStringLiteral("50%"));
    host.progressFinish();
    // progressFinish drops the dialog, so ProgressDialog returns null.
    EXPECT_EQ(host.ProgressDialog(), nullptr);
}

TEST(QtHost, WorkerThreadCallsRunOnTheGuiThread) {
    QWidget window;
    TQtHost host(&window);
    QThread* shownOn = nullptr;
    int valueSeen = -1;
    TModalAnswerer answerer({[&](QWidget* modal) {
        shownOn = QThread::currentThread();
        valueSeen =
            host.ProgressDialog()->findChild<QProgressBar*>(QStringLiteral("sg_progress"))->value();
        PressBox(QMessageBox::Yes)(modal);
    }});
    std::atomic<bool> finished{false};
    TMsgAnswer answer = TMsgAnswer::Ok;
    // Every host call here comes from a plain std::thread, and ask blocks that thread until the
    // box shown on the GUI thread is answered.
    std::thread worker([&] {
        host.progressStart(3, QStringLiteral("Converting..."));
        host.progressStep(1);
        host.progressStep(1);
        answer =
            host.ask(TMsgIcon::Warning, QStringLiteral("Source file does not exist. Skip all?"),
                     TMsgButtons::YesNo);
        host.progressFinish();
        finished = true;
    });
    // The test waits before joining: joining first would block this thread, and the box has to be
    // shown on it.
    const bool done = WaitFor([&] { return finished.load(); });
    worker.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(answer, TMsgAnswer::Yes);
    EXPECT_EQ(shownOn, qApp->thread());
    // Progress posted before the question was shown before it.
    EXPECT_EQ(valueSeen, 2);
    // progressFinish from the worker takes effect on the GUI thread later, so the dialog's removal
    // is waited for.
    EXPECT_TRUE(WaitFor([&] { return host.ProgressDialog() == nullptr; }));
}

TEST(QtHost, AbandonReleasesAWaitingWorker) {
    QWidget window;
    // The host is held by pointer so it can be destroyed while the test still runs, to check that
    // no question is left to open.
    auto host = std::make_unique<TQtHost>(&window);
    std::atomic<bool> asked{false};
    TSameNameReply reply{TSameNameAnswer::Overwrite, true};
    std::thread worker([&] {
        asked = true;
        reply = host->askSameName(QStringLiteral("The file already exists"),
                                  QStringLiteral("/out/a.jpg"), true);
    });
    // The GUI thread never runs the question: the host is abandoned first.
    while (!asked)
        std::this_thread::yield();
    // Abandon must let the worker return with Cancel and leave the host cancelled; otherwise join
    // would hang.
    host->Abandon();
    worker.join();
    EXPECT_EQ(reply.Answer, TSameNameAnswer::Cancel);
    EXPECT_TRUE(host->isCancelled());
    // Running events after the host is gone checks that the question never opens a box.
    host.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
TEST(QtHost, ReportsOfARunAreKeptUntilTakenAndListedInOneBox) {
    QWidget window;
    TQtHost host(&window);
    // GatherReports makes report keep messages, here sent from a worker thread, instead of showing
    // a box for each.
    host.GatherReports();
    std::thread worker([&] {
        for (int i = 1; i <= 7; ++i)
            host.report(TMsgIcon::Error, QStringLiteral("Can't convert \"%1.jpg\"").arg(i));
    });
    worker.join();
    // TakeReports hands over all seven messages, with the first one first.
    const QStringList reports = host.TakeReports();
    ASSERT_EQ(reports.size(), 7);
    EXPECT_EQ(reports.front(), QStringLiteral("Can't convert \"1.jpg\""));

    QString details;
    TModalAnswerer answerer({[&](QWidget* modal) {
        details = static_cast<QMessageBox*>(modal)->detailedText();
        PressBox(QMessageBox::Ok)(modal);
    }});
    ShowMessageList(&window, TMsgIcon::Error, reports);
    ASSERT_EQ(answerer.Texts().size(), 1);
    // Of seven reports the box text shows the first five, each parted by a blank line, then a note
    // counting the other 2; the details hold all seven, joined by blank lines.
    EXPECT_EQ(answerer.Texts().front(), reports.mid(0, 5).join(QStringLiteral("\r\n\r\n")) +
                                            QStringLiteral("\r\n\r\n(2 more in the details)"));
    EXPECT_EQ(details, reports.join(QStringLiteral("\n\n")));

    // Once taken, a report is shown at once again.
    answerer.Add(PressBox(QMessageBox::Ok));
    host.report(TMsgIcon::Error, QStringLiteral("Can't write file \"a.jpg\""));
    EXPECT_EQ(answerer.Texts().back(), QStringLiteral("Can't write file \"a.jpg\""));
}
} // namespace

// A box whose parent window goes away while it waits (the progress window of a run that ends
// meanwhile) goes with it, and the answer is the cautious one.
TEST(QtHost, ABoxWhoseParentGoesAwayGivesTheCautiousAnswer) {
    // The answerer deletes the parent while the box waits, which closes the box along with it;
    // ShowMessageBox then gives No.
    auto* parent = new QDialog;
    parent->show();
    TModalAnswerer answerer({[&](QWidget*) { delete parent; }});
    EXPECT_EQ(
        ShowMessageBox(parent, TMsgIcon::Question, QStringLiteral("Go on?"), TMsgButtons::YesNo),
        TMsgAnswer::No);
    EXPECT_TRUE(answerer.Done());
}
