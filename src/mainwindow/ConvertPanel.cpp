/*
 * Builds the Convert group: an editable destination combo with recent folders, Browse and Open
 * buttons, a same-folder check box and the Convert picture. Browse, Open and Convert are passed on
 * as signals for the window to handle. Open is enabled only while the box holds text. The methods
 * that fill the box in code choose whether that rule runs by blocking the combo's signals or not.
 * Ticking the same-folder box disables all the destination controls.
 */
#include "mainwindow/ConvertPanel.h"

#include "mainwindow/ConvertPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TConvertPanel::TConvertPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Convert"), parent),
      lbl_desFolder(new QLabel(QStringLiteral("Destination Folder:"))), Edit_Dir(new QComboBox),
      btn_Browse(new QPushButton(QStringLiteral("Browse..."))),
      btn_openDir(new QPushButton(QStringLiteral("Open"))),
      cb_originalFolder(new QCheckBox(QStringLiteral("Save in the same folder as source"))),
      img_convert(new TConvertPicture) {
    setObjectName(QStringLiteral("gp_convert"));
    lbl_desFolder->setObjectName(QStringLiteral("lbl_desFolder"));
    Edit_Dir->setObjectName(QStringLiteral("Edit_Dir"));
    Edit_Dir->setEditable(true);
    // With NoInsert, typing into the box and pressing Enter does not add the text to the recent
    // list; only SetRecentFolders changes it.
    Edit_Dir->setInsertPolicy(QComboBox::NoInsert);
    Edit_Dir->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Edit_Dir->setMinimumContentsLength(30);
    lbl_desFolder->setBuddy(Edit_Dir);
    // The box one types into is a control of its own to a screen reader.
    for (QWidget* control :
         {static_cast<QWidget*>(Edit_Dir), static_cast<QWidget*>(Edit_Dir->lineEdit())})
        control->setAccessibleName(QStringLiteral("Destination Folder"));
    btn_Browse->setObjectName(QStringLiteral("btn_Browse"));
    btn_openDir->setObjectName(QStringLiteral("btn_openDir"));
    // Open starts disabled because the box starts empty.
    btn_openDir->setEnabled(false);
    cb_originalFolder->setObjectName(QStringLiteral("cb_originalFolder"));

    connect(Edit_Dir, &QComboBox::editTextChanged, this, &TConvertPanel::Edit_DirChange);
    connect(cb_originalFolder, &QCheckBox::toggled, this, &TConvertPanel::OriginalFolderClick);
    connect(btn_Browse, &QPushButton::clicked, this, &TConvertPanel::BrowseClicked);
    connect(btn_openDir, &QPushButton::clicked, this, &TConvertPanel::OpenClicked);
    connect(img_convert, &TConvertPicture::Clicked, this, &TConvertPanel::ConvertClicked);

    auto* destination = new QGridLayout;
    destination->addWidget(lbl_desFolder, 0, 0);
    destination->addWidget(Edit_Dir, 0, 1);
    destination->addWidget(btn_Browse, 0, 2);
    destination->addWidget(btn_openDir, 0, 3);
    destination->addWidget(cb_originalFolder, 1, 1, 1, 3);
    destination->setColumnStretch(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(destination, 1);
    layout->addSpacing(16);
    layout->addWidget(img_convert, 0, Qt::AlignVCenter);
}

QString TConvertPanel::Destination() const {
    return Edit_Dir->currentText();
}

void TConvertPanel::SetDestination(const QString& folder) {
    // Unblocked, editTextChanged fires, so Open is enabled or disabled to match the new text.
    Edit_Dir->setEditText(folder);
}

void TConvertPanel::ShowDestination(const QString& folder) {
    // Blocking leaves Open in whatever state it had before.
    const QSignalBlocker blocker(Edit_Dir);
    Edit_Dir->setEditText(folder);
}

bool TConvertPanel::SaveInSourceFolder() const {
    return cb_originalFolder->isChecked();
}

QStringList TConvertPanel::RecentFolders() const {
    QStringList folders;
    for (int i = 0; i < Edit_Dir->count(); ++i)
        folders << Edit_Dir->itemText(i);
    return folders;
}

void TConvertPanel::SetRecentFolders(const QStringList& folders) {
    // Clearing and refilling the combo would replace the edited text, so the text is saved first
    // and put back afterwards. Signals stay blocked, so the Open state is not recomputed.
    const QString text = Edit_Dir->currentText();
    const QSignalBlocker blocker(Edit_Dir);
    Edit_Dir->clear();
    Edit_Dir->addItems(folders);
    Edit_Dir->setEditText(text);
}

// An empty recent list leaves the destination and Open unchanged.
void TConvertPanel::SelectFirstRecent() {
    if (Edit_Dir->count() == 0)
        return;
    {
        const QSignalBlocker blocker(Edit_Dir);
        Edit_Dir->setCurrentIndex(0);
        Edit_Dir->setEditText(Edit_Dir->itemText(0));
    }
    // Choosing runs the change handling even when the text stays the same.
    Edit_DirChange();
}

void TConvertPanel::Edit_DirChange() {
    btn_openDir->setEnabled(!Edit_Dir->currentText().isEmpty());
}

void TConvertPanel::OriginalFolderClick() {
    // When the box is ticked, all four controls are disabled; when it is unticked, all four are
    // enabled, Open included.
    const bool own = !cb_originalFolder->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(lbl_desFolder), static_cast<QWidget*>(Edit_Dir),
                             static_cast<QWidget*>(btn_Browse), static_cast<QWidget*>(btn_openDir)})
        control->setEnabled(own);
}
