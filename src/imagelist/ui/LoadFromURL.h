#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Asks for the web addresses of pictures, one per row, and the folder to save them in.
class TLoadFromURLDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int InitialRows = 10; // a row is added whenever the last one is typed in

    // Picks a folder: (parent, title, start folder) -> the folder, empty when cancelled.
    using TFolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit TLoadFromURLDlg(QWidget* parent = nullptr);

    // The non-empty cells of the grid, in row order.
    QStringList GetUrls() const;
    QString GetDir() const;
    void setFolderChooser(TFolderChooser chooser) { FChooseFolder = std::move(chooser); }

    QLabel* lbl_location;
    QTableWidget* sg_URL;
    QLabel* lbl_dir;
    QLineEdit* edt_dir;
    QPushButton* btn_browse;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;

private:
    void BrowseClick();
    void cellChanged(int row);

    TFolderChooser FChooseFolder;
};
