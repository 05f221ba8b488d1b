#pragma once

#include <QGroupBox>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TConvertPicture;

// The "Convert" group: the destination folder with its recent entries, "Browse...",
// "Open", "Save in the same folder as source" and the Convert picture.
class TConvertPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TConvertPanel(QWidget* parent = nullptr);

    QString Destination() const;
    // Puts a folder into the box as if it had been typed.
    void SetDestination(const QString& folder);
    // Shows a folder without running the box's change handling (the start-up text).
    void ShowDestination(const QString& folder);
    bool SaveInSourceFolder() const;
    // The recent destinations, most recent first; the box keeps the text it shows.
    QStringList RecentFolders() const;
    void SetRecentFolders(const QStringList& folders);
    // Makes the first recent entry the destination, as choosing it from the list does.
    void SelectFirstRecent();

Q_SIGNALS:
    void BrowseClicked();
    void OpenClicked();
    void ConvertClicked();

private:
    void Edit_DirChange();
    void OriginalFolderClick();

    QLabel* lbl_desFolder;
    QComboBox* Edit_Dir;
    QPushButton* btn_Browse;
    QPushButton* btn_openDir;
    QCheckBox* cb_originalFolder;
    TConvertPicture* img_convert;
};
