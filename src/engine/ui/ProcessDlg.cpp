/*
 * Implements the modeless progress window. The owner calls InitDialog at the start of each run,
 * then steps or sets the gauge, whose range runs from 0 to the run's count. Cancel, Escape and the
 * close button all reach btn_cancelClick, which either cancels at once or opens a non-blocking
 * Yes/No question whose Yes cancels and hides. A cancel is both kept in bCancel and announced
 * through CancelRequested.
 */
#include "engine/ui/ProcessDlg.h"

#include "core/ui/Skin.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ConvertingCaption = QStringLiteral("Converting...");
}

TprocessDlg::TprocessDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lbl_tip(new QLabel(this)), sg_progress(new QProgressBar(this)),
      btn_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("processDlg"));
    setModal(false);
    lbl_tip->setObjectName(QStringLiteral("lbl_tip"));
    sg_progress->setObjectName(QStringLiteral("sg_progress"));
    sg_progress->setFormat(QStringLiteral("%p%"));
    sg_progress->setTextVisible(true);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    connect(btn_cancel, &QPushButton::clicked, this, &TprocessDlg::btn_cancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_tip);
    layout->addWidget(sg_progress);
    layout->addLayout(buttons);
    setFixedWidth(360);
}

void TprocessDlg::InitDialog(int count, const QString& caption, const QString& skinFile) {
    // The comparison is exact, so a caption differing in case or wording makes Cancel immediate.
    bConvert = caption == ConvertingCaption;
    if (QFileInfo::exists(skinFile))
        LoadSkin(skinFile);
    // Each run starts uncancelled and at zero, so a reused dialog carries nothing over from the
    // previous run.
    bCancel = false;
    lbl_tip->setText(caption);
    setWindowTitle(caption);
    FValue = 0;
    sg_progress->setRange(0, count);
    sg_progress->setValue(0);
}

void TprocessDlg::ProgressBarStep(int inc) {
    // repaint paints at once rather than waiting for the event loop to get round to it.
    lbl_tip->repaint();
    // FValue is not clamped: in a range of 0..10 at 9, a step of 3 keeps 12 while the gauge shows
    // 10.
    FValue += inc;
    SetProgressValue(FValue);
}

void TprocessDlg::SetProgressMaxValue(int maximum) {
    sg_progress->setMaximum(maximum);
}

void TprocessDlg::SetProgressValue(int value) {
    FValue = value;
    // The gauge ignores values outside its range; the count itself is kept above.
    sg_progress->setValue(qBound(sg_progress->minimum(), value, sg_progress->maximum()));
    sg_progress->repaint();
}

void TprocessDlg::SetCancelClick(bool cancel) {
    bCancel = cancel;
    // Only a true value emits; clearing the flag is silent.
    if (cancel)
        Q_EMIT CancelRequested();
}

void TprocessDlg::reject() {
    // QDialog::reject is never called, so the window does not close itself. It hides only after a
    // confirmed Yes, or when its owner hides it.
    btn_cancelClick();
}

void TprocessDlg::hideEvent(QHideEvent* event) {
    // Only a hide made by the program closes the question, and WA_DeleteOnClose then deletes it.
    if (FConfirm && !event->spontaneous())
        FConfirm->close();
    QDialog::hideEvent(event);
}

void TprocessDlg::btn_cancelClick() {
    if (!bConvert) {
        SetCancelClick(true);
        return;
    }
    // A second Cancel while the question is open does nothing, so at most one question exists at a
    // time.
    if (FConfirm)
        return;
    // Asked without a nested event loop, so the run can end while the question is open.
    FConfirm = new QMessageBox(QMessageBox::Question, QStringLiteral("Confirm"),
                               QStringLiteral("Are you sure you want to stop converting?"),
                               QMessageBox::Yes | QMessageBox::No, this);
    // Deletion on close nulls FConfirm, which lets a later Cancel ask again.
    FConfirm->setAttribute(Qt::WA_DeleteOnClose);
    FConfirm->setEscapeButton(QMessageBox::No);
    connect(FConfirm, &QMessageBox::finished, this, &TprocessDlg::ConfirmFinished);
    FConfirm->open();
}

void TprocessDlg::ConfirmFinished(int button) {
    // No, Escape or closing the question leave the run going.
    if (button != QMessageBox::Yes)
        return;
    SetCancelClick(true);
    hide();
}
