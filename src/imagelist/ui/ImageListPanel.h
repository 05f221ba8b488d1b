#pragma once

#include "core/DataRecord.h"

#include <QGroupBox>
#include <QList>
#include <QSize>

class QAction;
class QFrame;
class QGridLayout;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class TImageListModel;
class TImageListView;

// The "Image List" panel: the list's toolbar, the view area with the thumbnail list, the tip
// shown over an empty list and the list's context menu; the preview mode shows the given
// preview above a strip of the list. The list's controller connects the commands.
class TImageListPanel : public QGroupBox {
    Q_OBJECT
public:
    TImageListPanel(TImageListModel* model, QWidget* preview, QWidget* parent = nullptr);

    // The strip of the preview mode and its cells.
    static constexpr int StripHeight = 105;
    static constexpr QSize StripCell{80, 70};

    // True in thumbnail mode: the mode button names the mode a click switches to.
    bool ThumbnailMode() const;
    // Preview mode: the preview above a strip of thumbnails; thumbnail mode: the list alone.
    void SetPreviewMode(bool preview);
    int StripHeightNow() const;
    void SetStripHeight(int height);
    void ShowEmptyListTip(bool show);

    // Ticks the clicked key or direction in both sort menus.
    void TickSortItem(const QAction* item);
    TSortMode SortKey() const;
    TSortType SortDirection() const;

    QToolButton* btn_Add;
    QToolButton* btn_Remove;
    QToolButton* btn_sort;
    QLabel* lbl_imagecount;
    QToolButton* btn_preview;
    QToolButton* btn_RotateAll;
    QToolButton* btn_ImageFront;
    QToolButton* btn_ImageBack;
    QToolButton* btn_RotateRight;
    QToolButton* btn_RotateLeft;
    QFrame* gp_view;
    QSplitter* FSpl_view;
    QWidget* pl_preview;
    QFrame* pl_OutputInfo;
    QLabel* lbl_outputInfo;
    TImageListView* iem;
    QFrame* panel_tip;
    QLabel* img_Add;
    QLabel* lbl_Tip;

    // The toolbar's menus.
    QAction* bmi_Add;
    QAction* bmi_AddFolder;
    QAction* bmi_AddFromURL;
    QAction* bmi_Remove;
    QAction* bmi_RemoveAll;
    QAction* bmi_RotateLeft;
    QAction* bmi_RotateRight;
    QAction* bmi_Rotate180;

    // The list's context menu.
    QMenu* pm_imageList;
    QAction* pmi_Add;
    QAction* pmi_AddFolder;
    QAction* pmi_AddFromURL;
    QAction* pmi_Remove;
    QAction* pmi_RemoveAll;
    QMenu* pmi_SortBy;

Q_SIGNALS:
    // A left click on the tip of the empty list.
    void TipClicked();
    void SortItemClicked(QAction* item);
    // The user moved the splitter between the preview and the strip.
    void SplitterMoved();
    // Local files and folders dropped on the list or the preview, in the drop's order.
    void PathsDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSortMenu {
        QList<QAction*> Keys;       // in the order of TSortMode
        QList<QAction*> Directions; // ascending, descending
    };

    QWidget* BuildToolbar();
    void BuildTip();
    void BuildPreviewPane();
    void BuildContextMenu();
    // The tip lies over the middle of the preview in preview mode, else over the list.
    void PlaceTip(bool overPreview);
    void CentreTipOnPreview();
    bool PreviewDropEvent(QEvent* event);
    TSortMenu BuildSortMenu(QMenu* menu, const char* prefix);

    QWidget* FPreview;
    QGridLayout* FListTipLayer = nullptr;
    TSortMenu FButtonSort;
    TSortMenu FContextSort;
};
