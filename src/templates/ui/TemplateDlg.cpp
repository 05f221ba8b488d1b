/*
 * Builds the modal start-up dialog that lists the template thumbnails. Initialize resets and
 * refills it before each showing. Load, or a double click, records the chosen name in FTemp and
 * accepts. Cancel rejects with the name left empty. The check box's state is copied into FDontShow
 * whenever it toggles.
 */
#include "templates/ui/TemplateDlg.h"

#include "core/ui/Skin.h"
#include "templates/TemplateManager.h"
#include "templates/ui/TemplateItems.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The list's minimum width holds three thumbnail cells side by side.
constexpr int VisibleColumns = 3;
} // namespace

TTemplateDlg::TTemplateDlg(QWidget* parent)
    : QDialog(parent), iem(new QListWidget(this)),
      btn_Ok(new QPushButton(QStringLiteral("Load"), this)),
      btn_Cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      cb_show(new QCheckBox(QStringLiteral("Do not show when starts"), this)) {
    setObjectName(QStringLiteral("TemplateDlg"));
    setWindowTitle(QStringLiteral("Templates"));
    setModal(true);
    iem->setObjectName(QStringLiteral("iem"));
    iem->setAccessibleName(QStringLiteral("Templates"));
    SetupTemplateList(*iem, VisibleColumns);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setAccessibleName(btn_Ok->text());
    btn_Ok->setDefault(true);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Cancel->setAccessibleName(btn_Cancel->text());
    cb_show->setObjectName(QStringLiteral("cb_show"));
    cb_show->setAccessibleName(cb_show->text());

    connect(btn_Ok, &QPushButton::clicked, this, &TTemplateDlg::btn_OkClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(iem, &QListWidget::itemDoubleClicked, this, &TTemplateDlg::iemDblClick);
    connect(cb_show, &QCheckBox::toggled, this, &TTemplateDlg::cb_showClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_show);
    buttons->addStretch();
    buttons->addWidget(btn_Ok);
    buttons->addWidget(btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Apply watermark template by double clicking")));
    layout->addWidget(iem, 1);
    layout->addLayout(buttons);
}

bool TTemplateDlg::Initialize(const QString& skinName, TKoTemplateManager* templates) {
    // Every earlier choice is cleared, so one dialog can be initialized and shown again.
    FTemp.clear();
    FDontShow = false;
    cb_show->setChecked(false);
    iem->clear();
    // The skin is loaded even when there is no store, before the early return.
    LoadSkin(skinName);
    if (!templates)
        return false;
    // A thumbnail still being drawn shows empty.
    for (const QString& path : templates->GetTemplateThumbs())
        iem->addItem(NewTemplateItem(path));
    // Load is enabled only with at least one item, and the first item starts out selected.
    btn_Ok->setEnabled(iem->count() > 0);
    if (iem->count() > 0) {
        iem->setCurrentRow(0);
        iem->scrollToItem(iem->item(0));
    }
    return true;
}

void TTemplateDlg::btn_OkClick() {
    // A current item that is not also selected gives no name, yet the dialog is still accepted, so
    // Template() returns empty.
    if (QListWidgetItem* item = iem->currentItem(); item && item->isSelected())
        FTemp = item->text();
    accept();
}

void TTemplateDlg::iemDblClick(QListWidgetItem* item) {
    FTemp = item->text();
    accept();
}

void TTemplateDlg::cb_showClick() {
    // Reads the box rather than the toggled value; the result is the same.
    FDontShow = cb_show->isChecked();
}
