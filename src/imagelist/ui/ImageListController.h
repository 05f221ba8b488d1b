#pragma once

#include "core/DataRecord.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class IKoHost;
class QAction;
class QTimer;
class QWidget;
class TImageListModel;
class TImageListPanel;
class TImageListView;
class TKoImageListManager;
class TWindowHub;

// A folder the user chose to add, and whether its sub-folders come with it.
struct TAddFolderChoice {
    QString Folder;
    bool Recursive = false;
};

// What the list asks of the rest of the window.
struct TImageListInputs {
    // The folder to add, asked of the user; empty when cancelled.
    std::function<std::optional<TAddFolderChoice>()> ChooseFolder;
    // The folder downloads are saved into, asked from the download dialog; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& start)>
        ChooseDownloadFolder;
};

// The "Image List" panel's behaviour: adding, removing, moving, sorting and turning pictures,
// the counts and buttons that follow the list, the preview mode and its strip. Selection
// changes go out through the hub.
class TImageListController : public QObject {
    Q_OBJECT
public:
    TImageListController(TImageListModel& list, TImageListPanel& panel, IKoHost& host,
                         TWindowHub& hub, TImageListInputs inputs, QObject* parent = nullptr);

    // Null before start-up made it and after shutdown released it.
    void SetManager(TKoImageListManager* manager) { FManager = manager; }
    // The menu's own Remove and Remove All follow the list as the panel's do.
    void AddRemoveItems(QAction* remove, QAction* removeAll);
    // The add dialog's folder and file types.
    void SetOpenFolder(const QString& folder) { FOpenFolder = folder; }
    QString OpenFolder() const { return FOpenFolder; }
    void SetFileTypes(const QStringList& filters) { FFileTypes = filters; }
    const QStringList& FileTypes() const { return FFileTypes; }
    // The strip under the preview, as the user last left it.
    std::optional<int> StripHeight() const { return FStripHeight; }
    void SetStripHeight(std::optional<int> height) { FStripHeight = height; }
    // An add or download is running.
    bool Busy() const;

    void AddSelectedClick();
    void AddFolderClick();
    void AddFromAddressClick();
    // The files chosen in the add dialog, added as "Add" does after the dialog.
    void AddSelectedImages(const QStringList& files);
    // Files and folders dropped on the list area, in the drop's order.
    void AddDropped(const QStringList& paths);
    void RemoveSelectedClick();
    void RemoveAllClick();
    void SortClick(QAction* item);
    // Angles in degrees, positive counter-clockwise.
    void RotateSelectedClick(float angle);
    void RotateAllClick(float angle);
    void ToggleMode();
    // Pages other than the format page show the preview: the mode button is off there.
    void AllowThumbnailMode(bool allow);
    bool ThumbnailMode() const;
    int SelectedRow() const;
    void ShowOutputLine(const QString& line);

Q_SIGNALS:
    // Long work on the list starts (true) or ends (false): the window is off meanwhile.
    void BusyChanged(bool busy);
    void ModeChanged();
    // The preview's room or the turn of the shown picture changed.
    void PreviewAreaChanged();
    // The part of the list in view is centred on this row.
    void CentreChanged(int centre);

private:
    void Connect();
    void ConnectCommands();
    bool RequireManager(const QString& message);
    void AddImages(const TAddImageInfo& info);
    // Starts an add or download with the window off; once the work calls its done, the window
    // is on again and the list's panels are refreshed.
    void RunListWork(const std::function<void(std::function<void()> done)>& work);
    // Selects the first picture added when none was selected.
    void ListWorkDone(int before);
    void MoveClick(bool forward);
    void RotateRows(const QList<int>& rows, float angle, bool turnThumbnails);
    // The rows a command acts on: every selected one with thumbnails, the shown one in preview.
    QList<int> CommandRows() const;
    void StripMoved();
    void SelectionChanged();
    void ViewChanged();
    void CentreCache();
    void UpdateImageCount();
    void UpdateListButtons();

    TImageListModel& FList;
    TImageListPanel& FPanel;
    TImageListView& FView;
    IKoHost& FHost;
    TWindowHub& FHub;
    TImageListInputs FInputs;
    TKoImageListManager* FManager = nullptr;
    QList<QAction*> FRemoveItems;
    QList<QAction*> FRemoveAllItems;
    QString FOpenFolder;
    QStringList FFileTypes;
    std::optional<int> FStripHeight;
    QTimer* FViewChangeTimer = nullptr; // gathers the scroll and layout changes of the list
};
