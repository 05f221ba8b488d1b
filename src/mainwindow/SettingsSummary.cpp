/*
 * Shows the settings groups as a list drawn by its own delegate: each item keeps its caption, hint
 * and active flag in user roles that SetItem fills and the delegate reads back. Row 0, the task
 * title, has no picture and is enabled but not selectable, so it never opens a page.
 * selectionChanged turns the selection into PageRequested and remembers the page row. When a
 * change leaves no page item selected, a queued KeepPageSelected restores that row once the
 * selection has settled.
 */
#include "mainwindow/SettingsSummary.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {
// The roles start at Qt::UserRole so they cannot clash with the built-in roles.
constexpr int CaptionRole = Qt::UserRole;
constexpr int ActiveRole = Qt::UserRole + 1;
constexpr int HintRole = Qt::UserRole + 2;
constexpr int PictureSide = 24;
constexpr int Gap = 6;
// At most this many caption lines are painted; the rest are dropped.
constexpr int CaptionLines = 2;

struct TItemTitle {
    const char* Title;
    QStyle::StandardPixmap Picture;
};

// The order must match TItem, since SetItem and setCurrentRow use the enum value directly as the
// row; SP_CustomBase marks the row with no picture.
constexpr TItemTitle Titles[] = {
    {"Task", QStyle::SP_CustomBase},
    {"Formats", QStyle::SP_FileIcon},
    {"Resize", QStyle::SP_TitleBarMaxButton},
    {"Watermark", QStyle::SP_FileDialogContentsView},
    {"Rename", QStyle::SP_FileDialogDetailedView},
    {"Corrections", QStyle::SP_DialogApplyButton},
    {"Border", QStyle::SP_TitleBarNormalButton},
};

// Carriage returns become line breaks, so "Color : x\r....." shows as two lines.
QString DisplayCaption(const QString& caption) {
    return QString(caption).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The title in bold over the caption's lines in the secondary text colour.
class TSummaryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style draws the background, selection and focus with text and icon cleared; the
        // title, picture and caption are then painted by hand on top.
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        const QString title = base.text;
        base.text.clear();
        base.icon = QIcon();
        QStyle* style = base.widget ? base.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);

        const QRect area = option.rect.adjusted(Gap, Gap / 2, -Gap, -Gap / 2);
        const QIcon picture = index.data(Qt::DecorationRole).value<QIcon>();
        const bool active = index.data(ActiveRole).toBool();
        // Inactive groups get the disabled, greyed mode of the picture.
        picture.paint(painter, QRect(area.topLeft(), QSize(PictureSide, PictureSide)),
                      Qt::AlignCenter, active ? QIcon::Normal : QIcon::Disabled);
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
        // The text starts right of the picture; with no picture, as on the title row, it starts at
        // the margin.
        QRect textArea = area.adjusted(picture.isNull() ? 0 : PictureSide + Gap, 0, 0, 0);
        painter->save();
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(option.palette.color(text));
        const int titleHeight = QFontMetrics(bold).height();
        painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop, title);
        textArea.setTop(textArea.top() + titleHeight);
        painter->setFont(option.font);
        // A selected item keeps the highlighted text colour for the caption so it stays readable
        // on the highlight.
        if (!selected)
            painter->setPen(option.palette.color(QPalette::PlaceholderText));
        const QFontMetrics metrics(option.font);
        const QStringList lines = DisplayCaption(index.data(CaptionRole).toString()).split('\n');
        // Each line is elided to the width rather than wrapped.
        for (const QString& line : lines.mid(0, CaptionLines)) {
            painter->drawText(textArea, Qt::AlignLeft | Qt::AlignTop,
                              metrics.elidedText(line, Qt::ElideRight, textArea.width()));
            textArea.setTop(textArea.top() + metrics.height());
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QFont bold = option.font;
        bold.setBold(true);
        // Row 0 gets no caption lines. For example, with a bold height of 16 and a normal height
        // of 15, other rows get 16 + 30 + 6 = 52, and row 0 gets 22, raised to 30 by the picture
        // minimum.
        const int lines = index.row() == 0 ? 0 : CaptionLines;
        const int height =
            QFontMetrics(bold).height() + lines * QFontMetrics(option.font).height() + Gap;
        return {QStyledItemDelegate::sizeHint(option, index).width(),
                std::max(height, PictureSide + Gap)};
    }
};
} // namespace

TSettingsSummary::TSettingsSummary(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("lst_Common"));
    setAccessibleName(QStringLiteral("Settings"));
    setItemDelegate(new TSummaryDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    for (const TItemTitle& entry : Titles) {
        auto* item = new QListWidgetItem(QString::fromLatin1(entry.Title), this);
        // The accessible text is the title; SetItem later supplies the description.
        item->setData(Qt::AccessibleTextRole, item->text());
        if (entry.Picture != QStyle::SP_CustomBase)
            item->setIcon(style()->standardIcon(entry.Picture));
        else
            item->setFlags(Qt::ItemIsEnabled);
    }
    // Starts on Formats, matching FPageRow's initial value.
    setCurrentRow(siFormats);
}

void TSettingsSummary::SetItem(TItem row, const QString& caption, const QString& hint,
                               bool active) {
    QListWidgetItem* entry = item(row);
    entry->setData(CaptionRole, caption);
    entry->setData(ActiveRole, active);
    entry->setData(HintRole, hint);
    entry->setToolTip(DisplayCaption(hint));
    // For screen readers the newlines become spaces. A hint equal to the caption is read once;
    // otherwise the text is "caption. hint", e.g. "Image" and "Image" give just "Image".
    const QString readCaption =
        DisplayCaption(caption).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString readHint = DisplayCaption(hint).replace(QLatin1Char('\n'), QLatin1Char(' '));
    entry->setData(Qt::AccessibleDescriptionRole,
                   readHint == readCaption ? readCaption
                                           : readCaption + QStringLiteral(". ") + readHint);
}

// The bus selects an item by clearing the selection and then adding the item, and toggling
// the selected item clears the selection: the item that ends up selected opens its page, and
// when none (or the title row) does, the page's item is selected again.
void TSettingsSummary::selectionChanged(const QItemSelection& selected,
                                        const QItemSelection& deselected) {
    QListWidget::selectionChanged(selected, deselected);
    for (const QModelIndex& index : selected.indexes()) {
        // The title row, siTask (row 0), never opens a page.
        if (index.row() <= siTask)
            continue;
        // The first selected page row wins, and the rest of the selection is not looked at.
        FPageRow = index.row();
        // The keys go on from the item selected.
        if (selectedIndexes().size() > 1 || currentRow() != FPageRow)
            setCurrentRow(FPageRow);
        // Emitted after the current row is set, so receivers see a matching current row.
        Q_EMIT PageRequested(FPageRow);
        return;
    }
    // Queued so it runs after the bus's clear-then-add pair has finished; checking at once would
    // reselect before the add arrives.
    QMetaObject::invokeMethod(this, &TSettingsSummary::KeepPageSelected, Qt::QueuedConnection);
}

void TSettingsSummary::KeepPageSelected() {
    const QList<QListWidgetItem*> items = selectedItems();
    // A single selected page item means the selection settled on a page; otherwise the last page
    // row is selected again, which can emit PageRequested for it once more.
    if (items.size() == 1 && row(items.front()) > siTask)
        return;
    setCurrentRow(FPageRow);
}

QString TSettingsSummary::Caption(TItem row) const {
    // An item never given a caption returns an empty string here, as Hint does; Active returns
    // false.
    return item(row)->data(CaptionRole).toString();
}

QString TSettingsSummary::Hint(TItem row) const {
    return item(row)->data(HintRole).toString();
}

bool TSettingsSummary::Active(TItem row) const {
    return item(row)->data(ActiveRole).toBool();
}
