/*
 * Builds the same Templates start-up dialog, with the list's look set up inline, where cell and
 * icon sizes come from TTemplateDlg::ThumbnailSize. Initialize resets the choices, loads the skin
 * and lists one item for each thumbnail path that is an existing file. Load, or a double click,
 * stores the chosen caption in FTemp and accepts. The check box is mirrored into FDontShow.
 */
#include "templates/ui/UnitTemplateDlg.h"

#include "core/ui/UnitSkin.h"
#include "templates/UnitTemplateManager.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int CellMargin = 12;
constexpr int CaptionHeight = 24;
// The minimum list width holds three cells across, plus a margin on each side.
constexpr int VisibleColumns = 3;

// The thumbnail scaled into its box, read at the reduced size so large pictures stay cheap.
QIcon ThumbnailIcon(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Without a valid size the picture is read unscaled, and a failed read gives an empty icon.
    if (size.isValid())
        reader.setScaledSize(size.scaled(TTemplateDlg::ThumbnailSize, Qt::KeepAspectRatio));
    return QIcon(QPixmap::fromImage(reader.read()));
}
} // namespace

TTemplateDlg::TTemplateDlg(QWidget* parent)
    : QDialog(parent), iem(new QListWidget(this)),
      btn_Ok(new QPushButton(QStringLiteral("Load"), this)),
      btn_Cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      cb_show(new QCheckBox(QStringLiteral("Do not show when starts"), this)) {
    setObjectName(QStringLiteral("TemplateDlg"));
    setWindowTitle(QStringLiteral("Templates"));
    setModal(true);
    iem->setObjectName(QStringLiteral("iem"));
    iem->setAccessibleName(QStringLiteral("Templates"));
    iem->setViewMode(QListView::IconMode);
    iem->setMovement(QListView::Static);
    iem->setResizeMode(QListView::Adjust);
    iem->setIconSize(ThumbnailSize);
    // Each grid cell adds CellMargin to the thumbnail width, and CaptionHeight plus CellMargin to
    // its height.
    const QSize cell(ThumbnailSize.width() + CellMargin,
                     ThumbnailSize.height() + CaptionHeight + CellMargin);
    iem->setGridSize(cell);
    iem->setTextElideMode(Qt::ElideLeft);
    iem->setSelectionMode(QAbstractItemView::SingleSelection);
    iem->setMinimumSize(cell.width() * VisibleColumns + 2 * CellMargin, cell.height() + CellMargin);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setDefault(true);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    cb_show->setObjectName(QStringLiteral("cb_show"));

    connect(btn_Ok, &QPushButton::clicked, this, &TTemplateDlg::btn_OkClick);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(iem, &QListWidget::itemDoubleClicked, this, &TTemplateDlg::iemDblClick);
    connect(cb_show, &QCheckBox::toggled, this, &TTemplateDlg::cb_showClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_show);
    buttons->addStretch();
    buttons->addWidget(btn_Ok);
    buttons->addWidget(btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Apply watermark template by double clicking")));
    layout->addWidget(iem, 1);
    layout->addLayout(buttons);
}

bool TTemplateDlg::Initialize(const QString& skinName, TKoTemplateManager* templates) {
    // Resetting first lets one dialog be initialized again before each showing.
    FTemp.clear();
    FDontShow = false;
    cb_show->setChecked(false);
    iem->clear();
    LoadSkin(skinName);
    if (!templates)
        return false;
    for (const QString& path : templates->GetTemplateThumbs()) {
        // Paths that are not existing files are skipped, so a thumbnail not drawn yet gets no item
        // at all.
        if (!QFileInfo(path).isFile())
            continue;
        // Passing iem as parent adds the item to the list and gives the list ownership of it.
        auto* item =
            new QListWidgetItem(ThumbnailIcon(path), QFileInfo(path).completeBaseName(), iem);
        item->setToolTip(item->text());
    }
    // Load works only with items, and the first one starts selected.
    btn_Ok->setEnabled(iem->count() > 0);
    if (iem->count() > 0) {
        iem->setCurrentRow(0);
        iem->scrollToItem(iem->item(0));
    }
    return true;
}

void TTemplateDlg::btn_OkClick() {
    // Without a selected current item the dialog still accepts, with an empty name.
    if (QListWidgetItem* item = iem->currentItem(); item && item->isSelected())
        FTemp = item->text();
    accept();
}

void TTemplateDlg::iemDblClick(QListWidgetItem* item) {
    // The chosen name is the caption, which is the thumbnail's complete base name.
    FTemp = item->text();
    accept();
}

void TTemplateDlg::cb_showClick() {
    FDontShow = cb_show->isChecked();
}
