/*
 * Builds the modal "name already exists" dialog and turns its three buttons into one answer, which
 * the caller reads after exec(). Initialize sets the skin, caption and text and resets the answer,
 * so it belongs before each showing; Choose records the pressed button and ends the dialog.
 */
#include "settings/ui/SameProfileNameDlg.h"

#include "core/ui/NamedButton.h"
#include "core/ui/Skin.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int DialogWidth = 420;
} // namespace

TsameProfileNameDlg::TsameProfileNameDlg(QWidget* parent)
    : QDialog(parent), lbl_text(new QLabel(this)),
      btn_rename(NewNamedButton("btn_rename", QStringLiteral("Rename"), this)),
      btn_overwrite(NewNamedButton("btn_overwrite", QStringLiteral("Overwrite"), this)),
      btn_cancel(NewNamedButton("btn_cancel", QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("sameProfileNameDlg"));
    setModal(true);
    setMinimumWidth(DialogWidth);
    lbl_text->setObjectName(QStringLiteral("lbl_text"));
    // Rename is the default button, so Enter in the dialog answers Rename.
    btn_rename->setDefault(true);
    connect(btn_rename, &QPushButton::clicked, this, [this] { Choose(saRename); });
    connect(btn_overwrite, &QPushButton::clicked, this, [this] { Choose(saOverwrite); });
    connect(btn_cancel, &QPushButton::clicked, this, [this] { Choose(saCancel); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_rename);
    buttons->addWidget(btn_overwrite);
    buttons->addWidget(btn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_text);
    layout->addLayout(buttons);
    // Initialize also resets the answer to saCancel, so a dialog closed by its title bar or by
    // Escape reports Cancel.
    Initialize(QString(), QStringLiteral("Profile Already Exists"), QString());
}

void TsameProfileNameDlg::Initialize(const QString& skinName, const QString& caption,
                                     const QString& text) {
    LoadSkin(skinName);
    setWindowTitle(caption);
    lbl_text->setText(text);
    FAnswer = saCancel;
}

void TsameProfileNameDlg::Choose(TAnswer answer) {
    FAnswer = answer;
    // Cancel rejects and the other two accept, so exec() alone tells Cancel from the rest;
    // Answer() then tells Rename from Overwrite.
    if (answer == saCancel)
        reject();
    else
        accept();
}
