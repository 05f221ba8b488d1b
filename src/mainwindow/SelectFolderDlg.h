#pragma once

#include <QDialog>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class TFolderTree;

// What SelectFolder shows: "Include sub-directory", "New Folder", "OK", "Cancel".
enum TSelectFolderOption {
    sfoTraverse = 1,
    sfoNewFolder = 2,
    sfoOk = 4,
    sfoCancel = 8,
};

// The folder chooser: a tree of folders with a box to type or paste a folder into, "New
// Folder" with a name picked to be free and renamed in place, OK only on an existing folder.
class TselectFolderDlg : public QDialog {
    Q_OBJECT
public:
    explicit TselectFolderDlg(QWidget* parent = nullptr);

    void Initialize(const QString& skinName, const QString& caption, int options,
                    const QString& dir, bool recursive);
    QString SelectedPath() const;
    bool Recursive() const;
    // Creates the next free "New Folder", "New Folder(1)", ... under the selected folder
    // and starts renaming it; while a name is being edited, only ends that edit.
    void NewFolderClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectPath(const QString& path);
    void SelectionChange();
    // Scrolls the chosen folder back into view until the user takes over the tree.
    void KeepInView();
    // Enter in the path box: an existing folder is selected and true; otherwise the box
    // shows the selected folder again and false.
    bool PathEntered();
    bool EndEdit();

    QFileSystemModel* FModel;
    TFolderTree* TreeView;
    QLabel* lbl_path;
    QLineEdit* Edit_Path;
    bool FFollowing = false; // the chosen folder is kept in view
    QCheckBox* cb_traverse;
    QPushButton* btn_newFolder;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;
};

// Opens the chooser; on OK, Dir and Recursive take the choice and the result is true.
bool SelectFolder(QWidget* parent, QString& dir, bool& recursive, const QString& skinName,
                  int options, const QString& caption);
