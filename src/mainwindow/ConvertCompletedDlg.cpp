/*
 * Builds the completion dialog from a count line, a question, a "don't show" box and Yes and No
 * buttons. Initialize sets the skin and text, and when outputs stay beside their sources it turns
 * the dialog into a plain notice. Yes accepts and No rejects.
 */
#include "mainwindow/ConvertCompletedDlg.h"

#include "core/ui/NamedWidgets.h"
#include "core/ui/Skin.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TconvertCompletedDlg::TconvertCompletedDlg(QWidget* parent)
    : QDialog(parent), lbl_info(Named(new QLabel, "lbl_info")),
      lbl_tip(Named(new QLabel(QStringLiteral("Do you want to open the folder?")), "lbl_tip")),
      cb_alwysShow(Named(new QCheckBox(QStringLiteral("Don't show when conversion completed")),
                         "cb_alwysShow")),
      btn_yes(Named(new QPushButton(QStringLiteral("Yes")), "btn_yes")),
      btn_no(Named(new QPushButton(QStringLiteral("No")), "btn_no")) {
    setObjectName(QStringLiteral("convertCompletedDlg"));
    setWindowTitle(QStringLiteral("Convertion Is Completed"));
    btn_yes->setDefault(true);
    connect(btn_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_no, &QPushButton::clicked, this, &QDialog::reject);

    // The answers stay at the right, the check box at the left, whatever the texts' widths.
    auto* answers = new QHBoxLayout;
    answers->addWidget(cb_alwysShow);
    answers->addStretch(1);
    answers->addSpacing(24);
    answers->addWidget(btn_yes);
    answers->addWidget(btn_no);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 16, 14);
    layout->addWidget(lbl_info);
    layout->addWidget(lbl_tip);
    layout->addSpacing(24);
    layout->addLayout(answers);
    // With a fixed size, the dialog takes its contents' size and shrinks again when Initialize
    // hides widgets.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TconvertCompletedDlg::Initialize(const QString& skinName, const QString& info,
                                      bool sameFolderAsSource) {
    LoadSkin(skinName);
    lbl_info->setText(info);
    if (!sameFolderAsSource)
        return;
    // Only No, renamed OK, is left, so this dialog can only be rejected, and Enter presses OK.
    btn_yes->hide();
    lbl_tip->hide();
    btn_no->setText(QStringLiteral("OK"));
    btn_no->setDefault(true);
}

bool TconvertCompletedDlg::AlwaysShow() const {
    // The box is worded as "Don't show", so its value is inverted here.
    return !cb_alwysShow->isChecked();
}
