/*
 * Builds the Templates page as a list of thumbnails and three buttons, and forwards their clicks,
 * double clicks and the Delete key as signals without acting on them. The controller edits the
 * list through Fill, PutItem and RemoveSelectedItem. Every selection change re-runs
 * UpdateTemplateButtons.
 */
#include "templates/ui/TemplateGallery.h"

#include "core/ui/NamedButton.h"
#include "templates/ui/TemplateItems.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// The page's list needs room for only one thumbnail cell across.
constexpr int VisibleColumns = 1;
} // namespace

TTemplateGallery::TTemplateGallery(QWidget* parent)
    : QWidget(parent), iem_template(new QListWidget),
      btn_saveTemp(NewNamedButton("btn_saveTemp", QStringLiteral("Save"))),
      btn_deleteTemp(NewNamedButton("btn_deleteTemp", QStringLiteral("Delete"))),
      btn_applyTemp(NewNamedButton("btn_applyTemp", QStringLiteral("Apply"))) {
    setObjectName(QStringLiteral("pg_template"));
    iem_template->setObjectName(QStringLiteral("iem_template"));
    iem_template->setAccessibleName(QStringLiteral("Templates"));
    SetupTemplateList(*iem_template, VisibleColumns);
    auto* tip = new QLabel(QStringLiteral("Apply watermark template by double clicking"));
    tip->setObjectName(QStringLiteral("lbl_template"));
    tip->setWordWrap(true);

    connect(btn_saveTemp, &QPushButton::clicked, this, &TTemplateGallery::SaveClicked);
    connect(btn_applyTemp, &QPushButton::clicked, this, &TTemplateGallery::ApplyClicked);
    connect(btn_deleteTemp, &QPushButton::clicked, this, &TTemplateGallery::DeleteClicked);
    connect(iem_template, &QListWidget::itemDoubleClicked, this, &TTemplateGallery::ApplyClicked);
    connect(iem_template, &QListWidget::itemSelectionChanged, this,
            &TTemplateGallery::UpdateTemplateButtons);
    // WidgetShortcut makes Delete act only while the list has focus, so the key pressed in other
    // fields deletes no template.
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), iem_template);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, &TTemplateGallery::DeleteClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_saveTemp);
    buttons->addWidget(btn_deleteTemp);
    buttons->addWidget(btn_applyTemp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tip);
    layout->addWidget(iem_template, 1);
    layout->addLayout(buttons);
    // Starts with Apply and Delete disabled, as the empty list has no selection. Save is never
    // disabled here.
    UpdateTemplateButtons();
}

void TTemplateGallery::Fill(const QStringList& thumbPaths) {
    iem_template->clear();
    for (const QString& path : thumbPaths)
        iem_template->addItem(NewTemplateItem(path));
    UpdateTemplateButtons();
}

void TTemplateGallery::PutItem(const QString& thumbPath) {
    // The name is the file's complete base name: a thumbnail at T/My.logo.jpg matches an item
    // captioned My.logo.
    const int index = IndexOfTemplateItem(QFileInfo(thumbPath).completeBaseName());
    if (index < 0) {
        iem_template->addItem(NewTemplateItem(thumbPath));
        return;
    }
    // The item is taken out, freed and a new one inserted at the same row, so the list keeps its
    // order. The new item is not selected.
    delete iem_template->takeItem(index);
    iem_template->insertItem(index, NewTemplateItem(thumbPath));
}

void TTemplateGallery::RemoveSelectedItem() {
    // The list allows single selection, so this removes at most one item. takeItem hands over
    // ownership, which is why each item is deleted.
    const QList<QListWidgetItem*> selected = iem_template->selectedItems();
    for (QListWidgetItem* item : selected)
        delete iem_template->takeItem(iem_template->row(item));
}

int TTemplateGallery::IndexOfTemplateItem(const QString& name) const {
    for (int i = 0; i < iem_template->count(); ++i) {
        if (iem_template->item(i)->text().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TTemplateGallery::SelectTemplateItem(const QString& name) {
    for (int i = 0; i < iem_template->count(); ++i) {
        QListWidgetItem* item = iem_template->item(i);
        // This match is exact, unlike IndexOfTemplateItem, which ignores case.
        if (item->text() == name) {
            iem_template->setCurrentItem(item);
            iem_template->scrollToItem(item);
            return;
        }
    }
}

QString TTemplateGallery::SelectedName() const {
    const QList<QListWidgetItem*> selected = iem_template->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TTemplateGallery::UpdateTemplateButtons() {
    // Called after every selection change and by the controller after saving or deleting.
    const bool selected = !iem_template->selectedItems().isEmpty();
    btn_applyTemp->setEnabled(selected);
    btn_deleteTemp->setEnabled(selected);
}
