/*
 * Builds the modal name-entry dialog shared by profiles and templates: a label, a line edit, and
 * OK and Cancel buttons. OK, Enter in the box and Cancel each end exec(), and Name() then reads
 * the edit. Initialize re-skins and relabels the dialog and selects the text, so it goes after
 * construction and before exec().
 */
#include "settings/ui/SaveProfileDlg.h"

#include "core/ui/NamedWidgets.h"
#include "core/ui/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int DialogWidth = 360;
} // namespace

TsaveProfileDlg::TsaveProfileDlg(QWidget* parent)
    : QDialog(parent), lbl_name(Named(new QLabel(this), "lbl_name")),
      edt_name(Named(new QLineEdit(QStringLiteral("Untitled"), this), "edt_name")),
      btn_ok(Named(new QPushButton(QStringLiteral("OK"), this), "btn_ok")),
      btn_cancel(Named(new QPushButton(QStringLiteral("Cancel"), this), "btn_cancel")) {
    setObjectName(QStringLiteral("saveProfileDlg"));
    setModal(true);
    setMinimumWidth(DialogWidth);
    // The buddy moves focus to the edit when the label's mnemonic is used.
    lbl_name->setBuddy(edt_name);
    btn_ok->setDefault(true);
    // Screen readers get each button's visible text as its name; the edit takes the label's text
    // in Initialize.
    btn_ok->setAccessibleName(btn_ok->text());
    btn_cancel->setAccessibleName(btn_cancel->text());
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edt_name, &QLineEdit::returnPressed, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_name);
    layout->addWidget(edt_name);
    layout->addLayout(buttons);
    Initialize(QString(), QStringLiteral("Save Profile"), QStringLiteral("Profile Name :"));
}

void TsaveProfileDlg::Initialize(const QString& skinName, const QString& caption,
                                 const QString& label) {
    LoadSkin(skinName);
    setWindowTitle(caption);
    lbl_name->setText(label);
    edt_name->setAccessibleName(label);
    // Selecting the whole text lets the first keystroke replace "Untitled" or the previous name.
    edt_name->selectAll();
}

QString TsaveProfileDlg::Name() const {
    // Returns the text as typed; AskSaveName checks whether it is empty or too long.
    return edt_name->text();
}
