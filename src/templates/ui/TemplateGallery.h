#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;

// The "Templates" page: the thumbnails of the stored templates, each captioned and named by its
// template's name, with "Save", "Delete" and "Apply". A double click on a thumbnail is "Apply"
// and the Delete key is "Delete"; the window decides what they do.
class TTemplateGallery : public QWidget {
    Q_OBJECT
public:
    explicit TTemplateGallery(QWidget* parent = nullptr);

    // One item for each thumbnail, in the list's order; a thumbnail still being drawn shows
    // empty until PutItem brings it.
    void Fill(const QStringList& thumbPaths);
    // The saved template's item takes the place of the item of that name, or comes last.
    void PutItem(const QString& thumbPath);
    void RemoveSelectedItem();
    // The first item whose caption equals the name without regard to case; -1 when none.
    int IndexOfTemplateItem(const QString& name) const;
    // Selects and shows the first item whose caption is exactly the name; nothing when none.
    void SelectTemplateItem(const QString& name);
    // The selected item's template; empty when none is selected.
    QString SelectedName() const;
    // "Apply" and "Delete" are enabled exactly while an item is selected.
    void UpdateTemplateButtons();

    QListWidget* iem_template;
    QPushButton* btn_saveTemp;
    QPushButton* btn_deleteTemp;
    QPushButton* btn_applyTemp;

Q_SIGNALS:
    void SaveClicked();
    void ApplyClicked();
    void DeleteClicked();
};
