/*
 * Builds a modal dialog for listing picture addresses and choosing a target folder. The addresses
 * go into a one-column grid that gains a new empty row each time its last row is edited, so there
 * is always a spare row. The folder box is read-only and starts at the pictures folder, so only
 * the Browse button can change it. Browse goes through a replaceable folder chooser, which by
 * default is the system folder dialog. The caller reads the results through GetUrls and GetDir.
 */
#include "imagelist/ui/LoadFromURL.h"

#include "core/Utility.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString ChooseFolderWithDialog(QWidget* parent, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, title, start);
}
} // namespace

TLoadFromURLDlg::TLoadFromURLDlg(QWidget* parent)
    : QDialog(parent), lbl_location(new QLabel(QStringLiteral("Insert image location"), this)),
      sg_URL(new QTableWidget(InitialRows, 1, this)),
      lbl_dir(new QLabel(QStringLiteral("Directionary:"), this)), edt_dir(new QLineEdit(this)),
      btn_browse(new QPushButton(QStringLiteral("Browse..."), this)),
      btn_ok(new QPushButton(QStringLiteral("OK"), this)),
      btn_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      FChooseFolder(ChooseFolderWithDialog) {
    setObjectName(QStringLiteral("LoadFromURLDlg"));
    setModal(true);
    setWindowTitle(QStringLiteral("Load From URL"));
    lbl_location->setObjectName(QStringLiteral("lbl_location"));
    sg_URL->setObjectName(QStringLiteral("sg_URL"));
    // The grid has no visible header, so it takes its spoken name from the label above it.
    sg_URL->setAccessibleName(lbl_location->text());
    sg_URL->horizontalHeader()->setVisible(false);
    // With only one column, stretching the last section makes that column fill the grid's width.
    sg_URL->horizontalHeader()->setStretchLastSection(true);
    lbl_dir->setObjectName(QStringLiteral("lbl_dir"));
    edt_dir->setObjectName(QStringLiteral("edt_dir"));
    lbl_dir->setBuddy(edt_dir);
    edt_dir->setReadOnly(true);
    edt_dir->setText(GetSpecialFolder(sfPictures));
    btn_browse->setObjectName(QStringLiteral("btn_browse"));
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));

    // Only the row is passed on: with a single column, the column argument is always 0.
    connect(sg_URL, &QTableWidget::cellChanged, this, [this](int row) { cellChanged(row); });
    connect(btn_browse, &QPushButton::clicked, this, &TLoadFromURLDlg::BrowseClick);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* folder = new QHBoxLayout;
    folder->addWidget(lbl_dir);
    folder->addWidget(edt_dir, 1);
    folder->addWidget(btn_browse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbl_location);
    layout->addWidget(sg_URL, 1);
    layout->addLayout(folder);
    layout->addLayout(buttons);
    resize(480, 360);
}

QStringList TLoadFromURLDlg::GetUrls() const {
    QStringList urls;
    for (int row = 0; row < sg_URL->rowCount(); ++row) {
        const QTableWidgetItem* cell = sg_URL->item(row, 0);
        // A row never typed in has no item, so it counts the same as a blank or all-space cell.
        const QString text = cell ? cell->text().trimmed() : QString();
        if (!text.isEmpty())
            urls << text;
    }
    return urls;
}

QString TLoadFromURLDlg::GetDir() const {
    return edt_dir->text();
}

void TLoadFromURLDlg::BrowseClick() {
    // The chooser opens at the folder shown now; an empty answer means the user cancelled, so the
    // folder is left unchanged.
    const QString folder = FChooseFolder(this, QStringLiteral("Select a folder"), edt_dir->text());
    if (!folder.isEmpty())
        edt_dir->setText(IncludeTrailingSlash(folder));
}

// Editing any row but the last does nothing. For example, with the ten initial rows, an edit in
// row 9 inserts row 10, giving eleven rows.
void TLoadFromURLDlg::cellChanged(int row) {
    if (row == sg_URL->rowCount() - 1)
        sg_URL->insertRow(sg_URL->rowCount());
}
