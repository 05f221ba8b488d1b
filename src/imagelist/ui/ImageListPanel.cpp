/*
 * Builds the image list panel: a toolbar of command buttons and menus, a view area, a tip shown
 * over an empty list, and the list's context menu. The view area is a vertical splitter with a
 * hidden preview pane above the thumbnail list. Sort choices live in two parallel menus, the
 * toolbar's and the context menu's. TickSortItem keeps their ticks in step, while SortKey and
 * SortDirection read only the toolbar copy. SetPreviewMode turns the list into a one-row strip,
 * shows the preview pane and moves the tip onto the preview. The panel's event filter turns clicks
 * on the tip into TipClicked, recentres the tip as the preview resizes, and turns path drops on
 * the preview into PathsDropped.
 */
#include "imagelist/ui/ImageListPanel.h"

#include "core/ui/ElidedLabel.h"
#include "core/ui/NamedButton.h"
#include "core/ui/NamedMenuItem.h"
#include "imagelist/ui/ImageListView.h"
#include "imagelist/ui/ThumbnailDelegate.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
// Side in pixels of the square toolbar arrow icons; TipPictureSide is the side of the round "+"
// picture in the empty-list tip.
constexpr int IconSide = 20;
constexpr int TipPictureSide = 48;
// Each arrow is drawn twice, in IconColor for the normal state and in DisabledIconColor for the
// disabled one; TipColor fills the disc of the "+".
const QColor IconColor(0x3c, 0x45, 0x52);
const QColor DisabledIconColor(0xb4, 0xb9, 0xc0);
const QColor TipColor(0x4a, 0x7f, 0xc1);

// A command of the list: its caption is also its tip.
QToolButton* NewButton(const char* name, const QString& caption) {
    QToolButton* button = NewNamedToolButton(name, caption);
    button->setToolTip(caption);
    return button;
}

// MenuButtonPopup keeps a click on the button's face for its own command and opens the menu only
// from the arrow; InstantPopup opens the menu on any click.
QToolButton* NewMenuButton(const char* name, const QString& caption, QMenu* menu,
                           QToolButton::ToolButtonPopupMode mode) {
    QToolButton* button = NewButton(name, caption);
    button->setMenu(menu);
    button->setPopupMode(mode);
    return button;
}

// Filled with transparency because a new pixmap's contents are undefined, so the corners around
// the drawing would otherwise not be clear.
QPixmap NewCanvas(int side) {
    QPixmap canvas(side, side);
    canvas.fill(Qt::transparent);
    return canvas;
}

// Fills a triangle with its point at the origin and its base 6 pixels behind it, 8 pixels wide.
// The painter is moved to tip and turned by angleDegrees, so 0 points right, 180 left and -90 up.
// Save and restore leave the caller's transform untouched.
void DrawArrowHead(QPainter& painter, QPointF tip, qreal angleDegrees, const QColor& color) {
    QPainterPath head;
    head.moveTo(0, 0);
    head.lineTo(-6, -4);
    head.lineTo(-6, 4);
    head.closeSubpath();
    painter.save();
    painter.translate(tip);
    painter.rotate(angleDegrees);
    painter.fillPath(head, color);
    painter.restore();
}

// A straight arrow to the right or to the left.
QPixmap MoveArrow(bool towardsEnd, const QColor& color) {
    QPixmap canvas = NewCanvas(IconSide);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // With a side of 20, the middle is 10 and the shaft runs from x 4 to 16. The head's tip sits
    // at 18 or 2, so its base at 12 or 8 overlaps the shaft.
    const qreal middle = IconSide / 2.0;
    painter.drawLine(QPointF(4, middle), QPointF(IconSide - 4, middle));
    DrawArrowHead(painter, towardsEnd ? QPointF(IconSide - 2, middle) : QPointF(2, middle),
                  towardsEnd ? 0 : 180, color);
    return canvas;
}

// Three quarters of a circle from twelve o'clock; the head at its end points on into the
// open quarter, the way the picture turns.
QPixmap TurnArrow(bool clockwise, const QColor& color) {
    QPixmap canvas = NewCanvas(IconSide);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // On the 20-pixel canvas the circle is 12 across, from 4 to 16, centred at (10, 10).
    const QRectF circle(4, 4, IconSide - 8, IconSide - 8);
    // Qt counts arc angles counter-clockwise from three o'clock, in sixteenths of a degree.
    painter.drawArc(circle, 90 * 16, (clockwise ? -270 : 270) * 16);
    // Clockwise from twelve o'clock, 270 degrees end at nine o'clock, where the motion is upward;
    // counter-clockwise they end at three o'clock, also moving up. So the head points up (-90) in
    // both cases, its tip 5 pixels above the arc's end.
    const QPointF end = clockwise ? QPointF(circle.left(), circle.center().y())
                                  : QPointF(circle.right(), circle.center().y());
    DrawArrowHead(painter, end + QPointF(0, -5), -90, color);
    return canvas;
}

// Dark arrows grey out plainly enough only when drawn grey.
QIcon ArrowIcon(const std::function<QPixmap(const QColor&)>& draw) {
    // draw runs once per colour: the first pixmap serves the normal mode and the grey one replaces
    // the disabled look Qt would otherwise derive.
    QIcon icon(draw(IconColor));
    icon.addPixmap(draw(DisabledIconColor), QIcon::Disabled);
    return icon;
}

QIcon MoveIcon(bool towardsEnd) {
    return ArrowIcon([towardsEnd](const QColor& color) { return MoveArrow(towardsEnd, color); });
}

QIcon TurnIcon(bool clockwise) {
    return ArrowIcon([clockwise](const QColor& color) { return TurnArrow(clockwise, color); });
}

// A round "+" that invites to add pictures.
QPixmap AddPicture() {
    // The disc fills the 48-pixel canvas less 1 pixel on each side. arm is 48 * 0.24 = 11.52, so
    // each white stroke of the "+" spans about 23 pixels around the centre at 24, drawn 5 wide
    // with round caps.
    QPixmap canvas = NewCanvas(TipPictureSide);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TipColor);
    painter.drawEllipse(QRectF(1, 1, TipPictureSide - 2, TipPictureSide - 2));
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    const qreal middle = TipPictureSide / 2.0;
    const qreal arm = TipPictureSide * 0.24;
    painter.drawLine(QPointF(middle - arm, middle), QPointF(middle + arm, middle));
    painter.drawLine(QPointF(middle, middle - arm), QPointF(middle, middle + arm));
    return canvas;
}

// The list's commands and the view's commands side by side, or one above the other when the
// panel is too narrow for both on one row; so the window can be narrower than the two rows.
class TToolRows : public QWidget {
public:
    // The list's commands get stretch factor 1, so in one row they take the spare width and the
    // view's commands stay at the right end.
    TToolRows(QWidget* list, QWidget* view) : FRows(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
        setObjectName(QStringLiteral("pl_imageListTools"));
        FRows->setContentsMargins(0, 0, 0, 0);
        FRows->addWidget(list, 1);
        FRows->addWidget(view);
    }

    // Asks only for the wider of the two rows, not their sum, so the window can shrink below
    // one-row width. The height is the layout's current minimum, which grows once resizeEvent
    // stacks the rows.
    QSize minimumSizeHint() const override {
        int width = 0;
        for (int i = 0; i < FRows->count(); ++i)
            width = std::max(width, FRows->itemAt(i)->minimumSize().width());
        return {width, FRows->minimumSize().height()};
    }

protected:
    // Picks the direction after each resize. With rows of minimum width 300 and 250 and a spacing
    // of 6, one row needs 556 pixels: at 556 or wider they sit side by side, below that they
    // stack. The layout is touched only when the direction actually changes.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int oneRow = FRows->itemAt(0)->minimumSize().width() + FRows->spacing() +
                           FRows->itemAt(1)->minimumSize().width();
        const auto direction =
            width() >= oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (FRows->direction() != direction)
            FRows->setDirection(direction);
    }

private:
    // Holds exactly two items, the list's row first and the view's second; resizeEvent reads
    // itemAt(0) and itemAt(1).
    QBoxLayout* FRows;
};

// Lays out controls left to right with no margins. A null entry becomes a stretch of factor 1, so
// a trailing null pushes the controls left and a leading one pushes them right.
QWidget* NewRow(const char* name, const QList<QWidget*>& controls) {
    auto* row = new QWidget;
    row->setObjectName(QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : controls) {
        if (control)
            layout->addWidget(control);
        else
            layout->addStretch(1);
    }
    return row;
}
} // namespace

// The order of steps matters. BuildPreviewPane must create pl_preview before the splitter takes
// it. BuildTip lays the tip over iem's viewport and uses FPreview, so iem and the preview must
// exist first. pm_imageList must be built before the connection that pops it up.
TImageListPanel::TImageListPanel(TImageListModel* model, QWidget* preview, QWidget* parent)
    : QGroupBox(QStringLiteral("Image List"), parent), FPreview(preview) {
    setObjectName(QStringLiteral("panel_imageList"));
    iem = new TImageListView;
    iem->setAccessibleName(QStringLiteral("Image List"));
    iem->setImageModel(model);
    // With CustomContextMenu the view shows no menu itself and emits customContextMenuRequested,
    // answered below with pm_imageList.
    iem->setContextMenuPolicy(Qt::CustomContextMenu);
    gp_view = new QFrame;
    gp_view->setObjectName(QStringLiteral("gp_view"));
    BuildPreviewPane();
    FSpl_view = new QSplitter(Qt::Vertical);
    FSpl_view->setObjectName(QStringLiteral("FSpl_view"));
    // Neither the preview nor the list can be dragged down to zero height.
    FSpl_view->setChildrenCollapsible(false);
    FSpl_view->setHandleWidth(5);
    FSpl_view->addWidget(pl_preview);
    FSpl_view->addWidget(iem);
    // Stretch 1 on the preview and 0 on the list: when the splitter grows or shrinks, the preview
    // takes the change and the strip keeps its height.
    FSpl_view->setStretchFactor(0, 1);
    FSpl_view->setStretchFactor(1, 0);
    FSpl_view->setAccessibleName(QStringLiteral("Preview and Image List"));
    // handle(1) lies between the preview and the list; a splitter's first handle, handle(0), is
    // never shown.
    FSpl_view->handle(1)->setAccessibleName(QStringLiteral("Preview and Image List"));
    // The panel starts in thumbnail mode, so the preview pane stays hidden until
    // SetPreviewMode(true).
    pl_preview->hide();
    // Relays the splitter's move as the panel's SplitterMoved, without the position and index.
    connect(FSpl_view, &QSplitter::splitterMoved, this, [this] { Q_EMIT SplitterMoved(); });
    auto* view = new QVBoxLayout(gp_view);
    view->setContentsMargins(0, 0, 0, 0);
    view->addWidget(FSpl_view);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildToolbar());
    // gp_view takes all spare height; the toolbar keeps its preferred height.
    layout->addWidget(gp_view, 1);
    BuildTip();
    BuildContextMenu();
    // at is in the viewport's coordinates, so it is mapped from the viewport, not the view, to the
    // global point popup needs.
    connect(iem, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pm_imageList->popup(iem->viewport()->mapToGlobal(at)); });
}

QWidget* TImageListPanel::BuildToolbar() {
    // Each menu is parented to the panel, which owns it; a tool button only refers to its menu.
    auto* addMenu = new QMenu(this);
    addMenu->setObjectName(QStringLiteral("pm_add"));
    bmi_Add = AddItem(addMenu, QStringLiteral("bmi_Add"), QStringLiteral("Add"));
    bmi_AddFolder = AddItem(addMenu, QStringLiteral("bmi_AddFolder"), QStringLiteral("Add Folder"));
    bmi_AddFromURL =
        AddItem(addMenu, QStringLiteral("bmi_AddFromURL"), QStringLiteral("Add from URL"));
    // Add uses MenuButtonPopup, so a click on its face runs its own command and only its arrow
    // opens Add Folder and Add from URL. Remove, Sort and Rotate All open their menus on any
    // click.
    btn_Add =
        NewMenuButton("btn_Add", QStringLiteral("Add"), addMenu, QToolButton::MenuButtonPopup);

    auto* removeMenu = new QMenu(this);
    removeMenu->setObjectName(QStringLiteral("pm_remove"));
    bmi_Remove = AddItem(removeMenu, QStringLiteral("bmi_Remove"), QStringLiteral("Remove"));
    bmi_RemoveAll =
        AddItem(removeMenu, QStringLiteral("bmi_RemoveAll"), QStringLiteral("Remove All"));
    btn_Remove = NewMenuButton("btn_Remove", QStringLiteral("Remove"), removeMenu,
                               QToolButton::InstantPopup);

    auto* sortMenu = new QMenu(this);
    sortMenu->setObjectName(QStringLiteral("pm_sort"));
    // The toolbar's copy of the sort items, named with the bmi_ prefix. SortKey and SortDirection
    // read only this copy.
    FButtonSort = BuildSortMenu(sortMenu, "bmi_");
    btn_sort =
        NewMenuButton("btn_sort", QStringLiteral("Sort"), sortMenu, QToolButton::InstantPopup);

    lbl_imagecount = new QLabel;
    lbl_imagecount->setObjectName(QStringLiteral("lbl_imagecount"));
    btn_preview = NewButton("btn_preview", QStringLiteral("Preview"));
    // The text and tip match SetPreviewMode(false), since the panel starts in thumbnail mode and
    // ThumbnailMode reads this text.
    btn_preview->setToolTip(QStringLiteral("Show Preview Mode"));

    auto* rotateMenu = new QMenu(this);
    rotateMenu->setObjectName(QStringLiteral("pm_rotateAll"));
    bmi_RotateLeft =
        AddItem(rotateMenu, QStringLiteral("bmi_RotateLeft"), QStringLiteral("Rotate Left"));
    bmi_RotateRight =
        AddItem(rotateMenu, QStringLiteral("bmi_RotateRight"), QStringLiteral("Rotate Right"));
    bmi_Rotate180 =
        AddItem(rotateMenu, QStringLiteral("bmi_Rotate180"), QStringLiteral("Rotate 180 degree"));
    btn_RotateAll = NewMenuButton("btn_RotateAll", QStringLiteral("Rotate All"), rotateMenu,
                                  QToolButton::InstantPopup);

    btn_ImageFront = NewButton("btn_ImageFront", QStringLiteral("Move Forward"));
    btn_ImageFront->setIcon(MoveIcon(true));
    btn_ImageBack = NewButton("btn_ImageBack", QStringLiteral("Move Backward"));
    btn_ImageBack->setIcon(MoveIcon(false));
    btn_RotateRight = NewButton("btn_RotateRight", QStringLiteral("Rotate Right"));
    btn_RotateRight->setIcon(TurnIcon(true));
    btn_RotateLeft = NewButton("btn_RotateLeft", QStringLiteral("Rotate Left"));
    btn_RotateLeft->setIcon(TurnIcon(false));
    // These four show only their arrow icons; their captions stay as tooltips.
    for (QToolButton* button : {btn_ImageFront, btn_ImageBack, btn_RotateRight, btn_RotateLeft})
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The left margin of 8 pixels sets the image count apart from the Sort button.
    lbl_imagecount->setContentsMargins(8, 0, 0, 0);
    // A null entry is the stretch between the commands.
    QWidget* list =
        NewRow("pl_listTools", {btn_Add, btn_Remove, btn_sort, lbl_imagecount, nullptr});
    // The leading stretch pushes the view's commands to the right end of their row.
    QWidget* view = NewRow("pl_viewTools", {nullptr, btn_preview, btn_RotateAll, btn_ImageBack,
                                            btn_ImageFront, btn_RotateLeft, btn_RotateRight});
    return new TToolRows(list, view);
}

// Adds to menu four keys in the order of TSortMode, a separator, then Ascending and Descending.
// Keys and directions each form an exclusive group, so one key and one direction are ticked at a
// time. Every item emits SortItemClicked with itself; TickSortItem can then mirror the tick in the
// other menu.
TImageListPanel::TSortMenu TImageListPanel::BuildSortMenu(QMenu* menu, const char* prefix) {
    const auto item = [&](const char* name, const QString& caption, QActionGroup* group) {
        QAction* action =
            AddItem(menu, QString::fromLatin1(prefix) + QString::fromLatin1(name), caption);
        action->setCheckable(true);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, action] { Q_EMIT SortItemClicked(action); });
        return action;
    };
    // Both groups are parented to the menu, so they live as long as it does; a QActionGroup is
    // exclusive by default.
    auto* keys = new QActionGroup(menu);
    auto* directions = new QActionGroup(menu);
    TSortMenu sort;
    sort.Keys = {item("SortName", QStringLiteral("Name"), keys),
                 item("SortDateModified", QStringLiteral("Date modified"), keys),
                 item("SortType", QStringLiteral("Type"), keys),
                 item("SortSize", QStringLiteral("Size"), keys)};
    menu->addSeparator();
    sort.Directions = {item("SortAscending", QStringLiteral("Ascending"), directions),
                       item("SortDescending", QStringLiteral("Descending"), directions)};
    // Name and Ascending are ticked at the start. setChecked emits no triggered, so no
    // SortItemClicked is sent here.
    sort.Keys.front()->setChecked(true);
    sort.Directions.front()->setChecked(true);
    return sort;
}

// Builds the dashed tip with the "+" picture and two captions, placed first over the centre of the
// list's viewport.
void TImageListPanel::BuildTip() {
    panel_tip = new QFrame;
    panel_tip->setObjectName(QStringLiteral("panel_tip"));
    panel_tip->setCursor(Qt::PointingHandCursor);
    // The ID selector puts the dashed border on the frame alone; the labels inside get the grey
    // text colour and no border.
    panel_tip->setStyleSheet(QStringLiteral(
        "#panel_tip { border: 2px dashed #a9b7c9; border-radius: 8px; background: transparent; }"
        "#panel_tip QLabel { color: #55606e; border: none; }"));
    img_Add = new QLabel;
    img_Add->setObjectName(QStringLiteral("img_Add"));
    img_Add->setPixmap(AddPicture());
    img_Add->setAlignment(Qt::AlignCenter);
    lbl_Tip = new QLabel(QStringLiteral("Click here  to add images"));
    lbl_Tip->setObjectName(QStringLiteral("lbl_Tip"));
    lbl_Tip->setAlignment(Qt::AlignCenter);
    QFont larger = lbl_Tip->font();
    // The main caption is drawn 1.3 times the default point size.
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    lbl_Tip->setFont(larger);
    auto* drag = new QLabel(QStringLiteral("or drag'n'drop your images here "));
    drag->setObjectName(QStringLiteral("lbl_dragTip"));
    drag->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(panel_tip);
    layout->setContentsMargins(40, 24, 40, 24);
    layout->addWidget(img_Add);
    layout->addWidget(lbl_Tip);
    layout->addWidget(drag);
    // The panel filters the tip's events; eventFilter turns a left press on the tip into
    // TipClicked.
    panel_tip->installEventFilter(this);

    // Drops on the tip reach the list or the preview, whichever lies under it.
    FListTipLayer = new QGridLayout(iem->viewport());
    // The grid layout on the viewport keeps the tip centred as the list resizes. PlaceTip takes
    // the tip out of this layout to move it onto the preview.
    FListTipLayer->addWidget(panel_tip, 0, 0, Qt::AlignCenter);
    // Paths dropped on the list pass on unchanged as the panel's PathsDropped, the same signal
    // PreviewDropEvent emits for the preview.
    connect(iem, &TImageListView::pathsDropped, this, &TImageListPanel::PathsDropped);
    // The preview must accept drops for drag events to reach it at all. The panel's filter then
    // handles them in PreviewDropEvent.
    FPreview->setAcceptDrops(true);
    FPreview->installEventFilter(this);
}

void TImageListPanel::PlaceTip(bool overPreview) {
    // Reparenting a widget hides it, so the tip's shown state is read first and restored at the
    // end.
    const bool shown = !panel_tip->isHidden();
    if (overPreview) {
        // removeWidget only takes the tip out of the layout; setParent then moves it to the
        // preview, where CentreTipOnPreview places it.
        FListTipLayer->removeWidget(panel_tip);
        panel_tip->setParent(FPreview);
        CentreTipOnPreview();
    } else {
        // Adding the tip to the viewport's layout also reparents it back to the viewport.
        FListTipLayer->addWidget(panel_tip, 0, 0, Qt::AlignCenter);
    }
    panel_tip->setVisible(shown);
}

// Placed by hand: a layout on the preview would make the preview as large as the tip at least.
void TImageListPanel::CentreTipOnPreview() {
    // The size is the tip's hint clipped to the preview. A 300x200 tip on a 640x480 preview lands
    // at (170, 140); on a 250x480 preview it is cut to 250 wide and placed at x 0.
    const QSize size = panel_tip->sizeHint().boundedTo(FPreview->size());
    panel_tip->setGeometry(QRect(
        QPoint((FPreview->width() - size.width()) / 2, (FPreview->height() - size.height()) / 2),
        size));
}

// The view's right-click request pops up this menu. It holds the add and remove items and a Sort
// by submenu with its own copy of the sort items, named with the pmi_ prefix.
void TImageListPanel::BuildContextMenu() {
    pm_imageList = new QMenu(this);
    pm_imageList->setObjectName(QStringLiteral("pm_imageList"));
    pmi_Add = AddItem(pm_imageList, QStringLiteral("pmi_Add"), QStringLiteral("Add"));
    pmi_AddFolder =
        AddItem(pm_imageList, QStringLiteral("pmi_AddFolder"), QStringLiteral("Add Folder"));
    pmi_AddFromURL =
        AddItem(pm_imageList, QStringLiteral("pmi_AddFromURL"), QStringLiteral("Add form URL"));
    pm_imageList->addSeparator();
    pmi_Remove = AddItem(pm_imageList, QStringLiteral("pmi_Remove"), QStringLiteral("Remove"));
    pmi_RemoveAll =
        AddItem(pm_imageList, QStringLiteral("pmi_RemoveAll"), QStringLiteral("Remove All"));
    pm_imageList->addSeparator();
    pmi_SortBy = pm_imageList->addMenu(QStringLiteral("Sort by"));
    pmi_SortBy->setObjectName(QStringLiteral("pmi_SortBy"));
    FContextSort = BuildSortMenu(pmi_SortBy, "pmi_");
}

void TImageListPanel::BuildPreviewPane() {
    // The output info text can be selected with the mouse for copying.
    lbl_outputInfo = new TElidedLabel;
    lbl_outputInfo->setObjectName(QStringLiteral("lbl_outputInfo"));
    lbl_outputInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pl_OutputInfo = new QFrame;
    pl_OutputInfo->setObjectName(QStringLiteral("pl_OutputInfo"));
    // The info line sits above the given preview, and the preview takes all spare height. Adding
    // FPreview to this layout reparents it into pl_preview.
    auto* info = new QHBoxLayout(pl_OutputInfo);
    info->setContentsMargins(4, 2, 4, 2);
    info->addWidget(lbl_outputInfo);
    pl_preview = new QWidget;
    pl_preview->setObjectName(QStringLiteral("pl_preview"));
    auto* pane = new QVBoxLayout(pl_preview);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(2);
    pane->addWidget(pl_OutputInfo);
    pane->addWidget(FPreview, 1);
}

// The button's text names the mode a click switches to, and ThumbnailMode reads that text, so text
// and mode must change together. Preview mode turns the list into a strip of 80x70 cells below the
// preview and resets its height to StripHeight, 105, on each switch. Thumbnail mode restores the
// default cell and hides the preview pane.
void TImageListPanel::SetPreviewMode(bool preview) {
    btn_preview->setText(preview ? QStringLiteral("Thumbnail") : QStringLiteral("Preview"));
    btn_preview->setToolTip(preview ? QStringLiteral("Show Thumbnail Mode")
                                    : QStringLiteral("Show Preview Mode"));
    btn_preview->setAccessibleName(btn_preview->text());
    iem->setStripMode(preview);
    iem->setCellSize(preview ? StripCell : TThumbnailDelegate::DefaultCell);
    pl_preview->setVisible(preview);
    PlaceTip(preview);
    if (preview)
        SetStripHeight(StripHeight);
}

int TImageListPanel::StripHeightNow() const {
    // sizes() lists the preview, then the list; value(1) yields 0 if there is no second entry.
    return FSpl_view->sizes().value(1);
}

void TImageListPanel::SetStripHeight(int height) {
    // Gives the list height pixels and the preview the rest. On a 600-high splitter with a 5-pixel
    // handle, height 105 gives sizes 490 and 105; a height beyond the room clamps the preview's
    // share to 0.
    const int whole = FSpl_view->height() - FSpl_view->handleWidth();
    FSpl_view->setSizes({std::max(0, whole - height), height});
}

bool TImageListPanel::ThumbnailMode() const {
    // Compares, ignoring case, with the text SetPreviewMode sets for thumbnail mode, "Preview".
    return btn_preview->text().toLower() == QLatin1String("preview");
}

void TImageListPanel::ShowEmptyListTip(bool show) {
    // Works wherever PlaceTip has put the tip, and PlaceTip keeps this state across moves.
    panel_tip->setVisible(show);
}

// Finds the clicked item by its caption, not by the action, so an item from either menu ticks its
// twin in both menus. The exclusive groups untick the rest.
void TImageListPanel::TickSortItem(const QAction* item) {
    const QString caption = item->text().toLower();
    const auto tick = [](const QList<QAction*>& items, int index) {
        if (index >= 0)
            items[index]->setChecked(true);
    };
    if (caption == QLatin1String("ascending") || caption == QLatin1String("descending")) {
        // stAscend and stDescend serve as indexes into Directions.
        const int index = caption == QLatin1String("ascending") ? stAscend : stDescend;
        tick(FButtonSort.Directions, index);
        tick(FContextSort.Directions, index);
        return;
    }
    // Keys are matched by their position in this list, which follows the order in which both menus
    // were built. A caption found nowhere gives index -1, and tick does nothing.
    const QStringList keys{QStringLiteral("name"), QStringLiteral("date modified"),
                           QStringLiteral("type"), QStringLiteral("size")};
    const int index = static_cast<int>(keys.indexOf(caption));
    tick(FButtonSort.Keys, index);
    tick(FContextSort.Keys, index);
}

TSortMode TImageListPanel::SortKey() const {
    // The keys were built in the order of TSortMode, so the ticked key's index is cast straight to
    // it; if none is ticked, smByName is returned.
    for (int i = 0; i < FButtonSort.Keys.size(); ++i) {
        if (FButtonSort.Keys[i]->isChecked())
            return static_cast<TSortMode>(i);
    }
    return smByName;
}

TSortType TImageListPanel::SortDirection() const {
    // Descending when the last direction item, Descending, is ticked; otherwise ascending.
    return FButtonSort.Directions.back()->isChecked() ? stDescend : stAscend;
}

// A left press on the tip is consumed and becomes TipClicked. For the preview, a resize recentres
// the tip while it lies there but is not consumed, so the preview still handles it. Drag and drop
// events on the preview go to PreviewDropEvent, and everything else falls through to the base
// filter.
bool TImageListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_tip && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Q_EMIT TipClicked();
        return true;
    }
    if (watched == FPreview && event->type() == QEvent::Resize && panel_tip->parent() == FPreview)
        CentreTipOnPreview();
    if (watched == FPreview && PreviewDropEvent(event))
        return true;
    return QGroupBox::eventFilter(watched, event);
}

// Files and folders dropped on the preview are added as those dropped on the list.
bool TImageListPanel::PreviewDropEvent(QEvent* event) {
    // Returns true for every drag enter, move and drop, so the preview never handles these itself;
    // other events return false.
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    // All three event types derive from QDropEvent, so the cast holds for each.
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = TImageListView::droppedPaths(drop->mimeData());
    // The list's own drags reorder it; they end on the list alone.
    if (paths.isEmpty() || drop->mimeData()->hasFormat(TImageListView::DragFormat)) {
        // The event is ignored, so the drag is not accepted over the preview, yet it is still
        // consumed.
        drop->ignore();
        return true;
    }
    // Accepted on enter and on every move so the drop is allowed; only the drop itself emits
    // PathsDropped.
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        Q_EMIT PathsDropped(paths);
    return true;
}
