/*
 * Builds a folder chooser on a file system model: the tree's current index is the choice, and
 * SelectionChange mirrors it into the path box and enables OK and New Folder. SelectPath moves the
 * current index and turns on following. While following is on, KeepInView re-centres the folder as
 * the model loads rows in the background, until a mouse press, wheel, key or scroll-bar action
 * hands the tree to the user. New folders are created on disk and renamed in place through the
 * tree's editor. SelectFolder runs the dialog modally and copies the choice out only on accept.
 */
#include "mainwindow/SelectFolderDlg.h"

#include "core/Utility.h"
#include "core/ui/NamedButton.h"
#include "core/ui/Skin.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

// The tree, with its label editing reachable from the dialog.
class TFolderTree : public QTreeView {
public:
    using QTreeView::QTreeView;

    // The view is in EditingState only while a name editor is open.
    bool Editing() const { return state() == EditingState; }
    // With keep, the typed name is committed to the model first; without it, the model cache is
    // reverted so the old name stays. With no editor at the current index it does nothing.
    void FinishEdit(bool keep) {
        QWidget* editor = indexWidget(currentIndex());
        if (!editor)
            return;
        if (keep)
            commitData(editor);
        closeEditor(editor,
                    keep ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
    }
};

namespace {
constexpr int ClientWidth = 402;
constexpr int ClientHeight = 443;
const QString NewFolderName = QStringLiteral("New Folder");

// "New Folder", else "New Folder(1)", "New Folder(2)", ...: the first name not taken.
QString FreeNewFolderPath(const QString& parent) {
    const QString base = IncludeTrailingSlash(parent) + NewFolderName;
    QString path = base;
    // Stops at the first name that does not exist: with "New Folder" and "New Folder(1)" present,
    // n = 2 gives "New Folder(2)".
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = base + QStringLiteral("(%1)").arg(n);
    return path;
}

QPushButton* NewButton(const char* name, const QString& caption) {
    QPushButton* button = NewNamedButton(name, caption);
    // Without auto-default a focused button does not take Enter, so Enter goes to OK, the one
    // default button.
    button->setAutoDefault(false);
    return button;
}
} // namespace

TselectFolderDlg::TselectFolderDlg(QWidget* parent)
    : QDialog(parent), FModel(new QFileSystemModel(this)), TreeView(new TFolderTree),
      lbl_path(new QLabel(QStringLiteral("&Folder:"))), Edit_Path(new QLineEdit),
      cb_traverse(new QCheckBox(QStringLiteral("Include sub-directory"))),
      btn_newFolder(NewButton("btn_newFolder", QStringLiteral("New Folder"))),
      btn_ok(NewButton("btn_ok", QStringLiteral("OK"))),
      btn_cancel(NewButton("btn_cancel", QStringLiteral("Cancel"))) {
    setObjectName(QStringLiteral("selectFolderDlg"));
    // Files are filtered out so only folders appear; drives are listed at the top level.
    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    FModel->setReadOnly(false); // new folders are renamed in place
    // Watching from the root lets the model index any folder that SelectPath is given.
    FModel->setRootPath(QDir::rootPath());
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setAccessibleName(QStringLiteral("Folders"));
    TreeView->setModel(FModel);
    // Only the name column stays; the other columns are hidden.
    for (int column = 1; column < FModel->columnCount(); ++column)
        TreeView->hideColumn(column);
    TreeView->header()->hide();
    TreeView->setSortingEnabled(true);
    TreeView->sortByColumn(0, Qt::AscendingOrder);
    // Renaming starts only from the platform's edit key or the explicit edit call in
    // NewFolderClick, not from clicks.
    TreeView->setEditTriggers(QAbstractItemView::EditKeyPressed);
    lbl_path->setObjectName(QStringLiteral("lbl_path"));
    lbl_path->setBuddy(Edit_Path);
    Edit_Path->setObjectName(QStringLiteral("Edit_Path"));
    cb_traverse->setObjectName(QStringLiteral("cb_traverse"));
    btn_ok->setDefault(true);

    connect(TreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TselectFolderDlg::SelectionChange);
    // Folders are read in the background and move the chosen one as they arrive.
    connect(FModel, &QAbstractItemModel::rowsInserted, this, &TselectFolderDlg::KeepInView);
    connect(FModel, &QAbstractItemModel::layoutChanged, this, &TselectFolderDlg::KeepInView);
    // Any scroll-bar action stops following, so background loading does not pull the view back
    // while the user scrolls.
    connect(TreeView->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { FFollowing = false; });
    // The filter watches the viewport, where mouse presses, wheel events and resizes arrive.
    TreeView->viewport()->installEventFilter(this);
    connect(btn_newFolder, &QPushButton::clicked, this, &TselectFolderDlg::NewFolderClick);
    // A folder typed into the path box counts as chosen as Enter there does.
    connect(btn_ok, &QPushButton::clicked, this, [this] {
        if (PathEntered())
            accept();
    });
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_newFolder);
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);
    auto* path = new QHBoxLayout;
    path->addWidget(lbl_path);
    path->addWidget(Edit_Path, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(path);
    layout->addWidget(TreeView, 1);
    layout->addWidget(cb_traverse);
    layout->addLayout(buttons);
    resize(ClientWidth, ClientHeight);
    // Runs once with no current index, so the path box starts empty and OK and New Folder start
    // disabled.
    SelectionChange();
}

void TselectFolderDlg::Initialize(const QString& skinName, const QString& caption, int options,
                                  const QString& dir, bool recursive) {
    LoadSkin(skinName);
    setWindowTitle(caption);
    cb_traverse->setChecked(recursive);
    cb_traverse->setVisible(options & sfoTraverse);
    btn_newFolder->setVisible(options & sfoNewFolder);
    btn_ok->setVisible(options & sfoOk);
    btn_cancel->setVisible(options & sfoCancel);
    // A dir that is not a folder, or one the model cannot index, leaves no selection, and the
    // pictures folder is selected instead.
    if (QFileInfo(dir).isDir())
        SelectPath(dir);
    if (SelectedPath().isEmpty())
        SelectPath(GetSpecialFolder(sfPictures));
}

QString TselectFolderDlg::SelectedPath() const {
    const QModelIndex current = TreeView->currentIndex();
    // Empty when nothing is current, which disables OK and New Folder in SelectionChange.
    return current.isValid() ? FModel->filePath(current) : QString();
}

bool TselectFolderDlg::Recursive() const {
    return cb_traverse->isChecked();
}

void TselectFolderDlg::SelectPath(const QString& path) {
    // cleanPath drops trailing slashes and "." parts so the model can find the index; a path it
    // cannot index leaves the selection and following unchanged.
    const QModelIndex index = FModel->index(QDir::cleanPath(path));
    if (!index.isValid())
        return;
    TreeView->setCurrentIndex(index);
    // Following is set after the move so that both the immediate KeepInView and later row
    // insertions centre the new folder.
    FFollowing = true;
    KeepInView();
}

void TselectFolderDlg::KeepInView() {
    if (FFollowing)
        TreeView->scrollTo(TreeView->currentIndex(), QAbstractItemView::PositionAtCenter);
}

bool TselectFolderDlg::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::Wheel)
        FFollowing = false; // the user took over the tree
    if (type == QEvent::Resize)
        KeepInView();
    // The base result is returned, so the events still reach the viewport.
    return QDialog::eventFilter(watched, event);
}

bool TselectFolderDlg::PathEntered() {
    const QString typed = Edit_Path->text().trimmed();
    // The trimmed text must name an existing folder; anything else puts back the current choice,
    // selected so that new typing replaces it.
    if (QFileInfo(typed).isDir()) {
        SelectPath(typed);
        return true;
    }
    Edit_Path->setText(SelectedPath());
    Edit_Path->selectAll();
    return false;
}

void TselectFolderDlg::SelectionChange() {
    const QString path = SelectedPath();
    Edit_Path->setText(QDir::toNativeSeparators(path));
    // OK needs the selected path to still exist as a folder, not just to be selected.
    btn_ok->setEnabled(!path.isEmpty() && QFileInfo(path).isDir());
    // New Folder also needs CheckDestinationFolder to report the folder as usable.
    btn_newFolder->setEnabled(!path.isEmpty() && CheckDestinationFolder(path) == dcUsable);
}

// True only when an edit was open, and that edit has then been committed.
bool TselectFolderDlg::EndEdit() {
    if (!TreeView->Editing())
        return false;
    TreeView->FinishEdit(true);
    return true;
}

void TselectFolderDlg::NewFolderClick() {
    // A click while a name is being edited only commits that name; no folder is created on the
    // same click.
    if (EndEdit())
        return;
    const QString parent = SelectedPath();
    if (parent.isEmpty())
        return;
    const QString path = FreeNewFolderPath(parent);
    // When the folder cannot be created nothing is selected or edited, but the buttons are still
    // refreshed.
    if (ForceFolders(path)) {
        SelectPath(path);
        // Opens the editor on the new folder so its placeholder name can be replaced at once.
        TreeView->edit(TreeView->currentIndex());
    }
    SelectionChange();
}

void TselectFolderDlg::keyPressEvent(QKeyEvent* event) {
    // Keys move the current item, so any key stops following.
    FFollowing = false;
    // Escape with an open editor only cancels the rename instead of also reaching the dialog,
    // which would close it.
    if (event->key() == Qt::Key_Escape && TreeView->Editing()) {
        TreeView->FinishEdit(false);
        return;
    }
    // Enter in the path box chooses the typed folder; a folder that does not exist is no choice.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A non-folder in the path box swallows Enter so the default OK does not accept; an existing
    // folder is selected, and Enter then goes on to the default button.
    if (enter && Edit_Path->hasFocus() && !PathEntered())
        return;
    QDialog::keyPressEvent(event);
}

bool SelectFolder(QWidget* parent, QString& dir, bool& recursive, const QString& skinName,
                  int options, const QString& caption) {
    TselectFolderDlg dialog(parent);
    dialog.Initialize(skinName, caption, options, dir, recursive);
    // On cancel, dir and recursive keep the caller's values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dir = dialog.SelectedPath();
    recursive = dialog.Recursive();
    return true;
}
