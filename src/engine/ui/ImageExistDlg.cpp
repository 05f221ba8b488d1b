/*
 * Builds the modal report of files an add could not take: a label, a two-column list of file name
 * and type, and an OK button that accepts. The caller constructs it, calls FillFileList, then runs
 * it. FillFileList rebuilds the list and switches to singular wording when exactly one row
 * results.
 */
#include "engine/ui/ImageExistDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TimageExistDlg::TimageExistDlg(QWidget* parent)
    : QDialog(parent), lbl_fileList(new QLabel(this)), lv1(new QTreeWidget(this)),
      btn_ok(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("imageExistDlg"));
    setModal(true);
    setWindowTitle(QStringLiteral("Can't Add These Images"));
    lbl_fileList->setObjectName(QStringLiteral("lbl_fileList"));
    lbl_fileList->setText(QStringLiteral("Can't add these images to image list."));
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setAccessibleName(QStringLiteral("Image List"));
    lv1->setColumnCount(2);
    lv1->setHeaderLabels({QStringLiteral("File name"), QStringLiteral("Type")});
    lv1->setColumnWidth(0, FileNameWidth);
    lv1->setColumnWidth(1, TypeWidth);
    lv1->setRootIsDecorated(false);
    lv1->setSelectionMode(QAbstractItemView::SingleSelection);
    lv1->header()->setStretchLastSection(false);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_fileList);
    layout->addWidget(lv1);
    layout->addLayout(buttons);
    // The window width follows the two column constants, e.g. 200 + 170 + 60 = 430 pixels wide by
    // 300 high.
    resize(FileNameWidth + TypeWidth + 60, 300);
}

void TimageExistDlg::FillFileList(const QStringList& existing,
                                  const QList<TNotAddedImage>& invalid) {
    // Clearing first lets a second fill replace the rows instead of adding to them. Existing files
    // come before unreadable ones.
    lv1->clear();
    for (const QString& file : existing)
        addRow(file, QStringLiteral("Existing image"));
    for (const TNotAddedImage& image : invalid)
        addRow(image.Path, image.Type);
    // Zero rows or several keep the plural wording from the constructor. Only one row, e.g. one
    // existing file and no invalid image, switches to the singular text.
    if (lv1->topLevelItemCount() != 1)
        return;
    lbl_fileList->setText(QStringLiteral("Can't add this image to image list."));
    setWindowTitle(QStringLiteral("Can't add this image"));
}

void TimageExistDlg::addRow(const QString& file, const QString& type) {
    // Giving lv1 as parent makes the tree own the item, so clear() deletes it.
    auto* item = new QTreeWidgetItem(lv1, {file, type});
    item->setToolTip(0, file);
    item->setToolTip(1, type);
}
