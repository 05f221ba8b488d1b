/*
 * Builds the placement controls shared by both watermark tabs: a wrap mode list flips a stacked
 * widget between a manual page (anchor buttons, two offset boxes, a size slider) and a tile page
 * (scale and gap sliders), with rotation and opacity below both. Values reads every control into a
 * TPlacement, whichever page is shown. SetValues, SetAlign, SetRotate and SetManualScale write
 * controls back without Changed. User edits end in Changed, and a size edit emits
 * ManualScaleChanged first. The build helpers fill FAnchors, FOffsetX, FOffsetY, FSize, FScale and
 * FGap, so they must run before the constructor connects those.
 */
#include "watermark/ui/PlacementBox.h"

#include "core/Round.h"
#include "core/ui/NamedWidgets.h"
#include "watermark/ui/AnchorButtons.h"
#include "watermark/ui/SliderMirror.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// The range is symmetric around zero: a limit of 50 allows -50 to 50, shown with a percent suffix.
QSpinBox* NewOffsetBox(const QString& name, const QString& caption, int limit) {
    auto* box = Named(new QSpinBox, name, caption);
    box->setRange(-limit, limit);
    box->setSuffix(QStringLiteral(" %"));
    return box;
}
} // namespace

TPlacementBox::TPlacementBox(const QString& prefix, int offsetLimit, QWidget* parent)
    : QWidget(parent), FWrapMode(new QComboBox(this)), FPages(new QStackedWidget(this)),
      FRotate(new TSliderMirror(QStringLiteral("Rotate"), prefix + QStringLiteral("Rotate"),
                                int(WatermarkRotateRange.Min), int(WatermarkRotateRange.Max),
                                int(WatermarkRotateRange.Default), this)),
      FOpacity(new TSliderMirror(QStringLiteral("Opacity"), prefix + QStringLiteral("Opacity"),
                                 WatermarkOpacityRange.Min, WatermarkOpacityRange.Max,
                                 WatermarkOpacityRange.Default, this)) {
    // The image tab's opacity box keeps the name it has always had.
    if (prefix == QLatin1String("iwm"))
        FOpacity->Box()->setObjectName(QStringLiteral("edt_iwmOpactiy"));
    FWrapMode->setObjectName(QStringLiteral("cbb_") + prefix + QStringLiteral("WrapMode"));
    FWrapMode->setAccessibleName(QStringLiteral("Wrap Mode"));
    // Index 0 is Normal and 1 is Tile. Values and SetValues map index 1 to wmTile, and the pages
    // below are added in the same order, so WrapModeChanged can pass the index straight to the
    // stack.
    FWrapMode->addItems({QStringLiteral("Normal"), QStringLiteral("Tile")});
    auto* wrapLabel = new QLabel(QStringLiteral("Wrap Mode"), this);
    wrapLabel->setBuddy(FWrapMode);
    FPages->addWidget(BuildManualPage(prefix, offsetLimit));
    FPages->addWidget(BuildTilePage(prefix));

    auto* wrap = new QHBoxLayout;
    wrap->addWidget(wrapLabel);
    wrap->addWidget(FWrapMode, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(wrap);
    layout->addWidget(FPages);
    layout->addWidget(FRotate);
    layout->addWidget(FOpacity);

    connect(FWrapMode, &QComboBox::currentIndexChanged, this, &TPlacementBox::WrapModeChanged);
    // FScale and FGap exist only once BuildTilePage has run, so this loop has to stay after the
    // pages are added. FSize is left out because its own page connects it.
    for (TSliderMirror* mirror : {FScale, FGap, FRotate, FOpacity})
        connect(mirror, &TSliderMirror::Changed, this, &TPlacementBox::Changed);
}

// Besides returning the page, this sets FAnchors, FOffsetX, FOffsetY and FSize, which Values and
// the setters later use.
QWidget* TPlacementBox::BuildManualPage(const QString& prefix, int offsetLimit) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pg_") + prefix + QStringLiteral("Manual"));
    FAnchors = new TAnchorButtons(prefix, page);
    FOffsetX = NewOffsetBox(QStringLiteral("edt_") + prefix + QStringLiteral("AlignX"),
                            QStringLiteral("Offset X"), offsetLimit);
    FOffsetY = NewOffsetBox(QStringLiteral("edt_") + prefix + QStringLiteral("AlignY"),
                            QStringLiteral("Offset Y"), offsetLimit);
    FSize = new TSliderMirror(QStringLiteral("Size"), prefix + QStringLiteral("Size"),
                              int(WatermarkScaleRange.Min), int(WatermarkScaleRange.Max),
                              int(WatermarkScaleRange.Default), page);
    // The tip's two numbers are WatermarkScaleRange's Min and Max, and the tip goes on both the
    // slider wrapper and its number box.
    const QString sizeTip = QStringLiteral("%1 to %2 percent of the largest size that fits")
                                .arg(WatermarkScaleRange.Min)
                                .arg(WatermarkScaleRange.Max);
    FSize->setToolTip(sizeTip);
    FSize->Box()->setToolTip(sizeTip);
    auto* offsets = new QFormLayout;
    offsets->addRow(QStringLiteral("Offset X"), FOffsetX);
    offsets->addRow(QStringLiteral("Offset Y"), FOffsetY);
    auto* anchor = new QHBoxLayout;
    anchor->addWidget(FAnchors);
    anchor->addLayout(offsets, 1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(anchor);
    layout->addWidget(FSize);
    connect(FAnchors, &TAnchorButtons::Clicked, this, &TPlacementBox::AnchorClicked);
    for (QSpinBox* box : {FOffsetX, FOffsetY})
        connect(box, &QSpinBox::valueChanged, this, &TPlacementBox::Changed);
    // ManualScaleChanged is emitted before Changed, so listeners of the size run before those of
    // the general change.
    connect(FSize, &TSliderMirror::Changed, this, [this](int scale) {
        Q_EMIT ManualScaleChanged(scale);
        Q_EMIT Changed();
    });
    return page;
}

// The tile scale starts at WatermarkFreshTileScale, not at the range's default, which matches
// TPlacement's own default.
QWidget* TPlacementBox::BuildTilePage(const QString& prefix) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pg_") + prefix + QStringLiteral("Tile"));
    FScale = new TSliderMirror(QStringLiteral("Scale"), prefix + QStringLiteral("Scale"),
                               int(WatermarkScaleRange.Min), int(WatermarkScaleRange.Max),
                               int(WatermarkFreshTileScale), page);
    FGap = new TSliderMirror(QStringLiteral("Gap"), prefix + QStringLiteral("Gap"),
                             WatermarkGapRange.Min, WatermarkGapRange.Max,
                             WatermarkGapRange.Default, page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FScale);
    layout->addWidget(FGap);
    layout->addStretch();
    return page;
}

// Every field is read whatever the wrap mode, so the hidden page's values come along and
// ApplyPlacement picks the ones that apply. The manual size is not part of the result.
TPlacement TPlacementBox::Values() const {
    TPlacement values;
    values.Align = {FAnchors->Align(), FOffsetX->value(), FOffsetY->value()};
    // Any index other than 1 counts as manual.
    values.Mode = FWrapMode->currentIndex() == 1 ? wmTile : wmManual;
    values.TileScale = FScale->Value();
    values.Gap = FGap->Value();
    values.Rotate = FRotate->Value();
    values.Opacity = FOpacity->Value();
    return values;
}

// Blocking the list keeps WrapModeChanged from running, so no Changed is sent, and the page is
// switched by hand instead. The manual size is not part of TPlacement; SetManualScale writes it.
void TPlacementBox::SetValues(const TPlacement& values) {
    {
        const QSignalBlocker quiet(FWrapMode);
        FWrapMode->setCurrentIndex(values.Mode == wmTile ? 1 : 0);
        FPages->setCurrentIndex(FWrapMode->currentIndex());
    }
    SetAlign(values.Align);
    FScale->SetQuietly(values.TileScale);
    FGap->SetQuietly(values.Gap);
    FRotate->SetQuietly(values.Rotate);
    FOpacity->SetQuietly(values.Opacity);
}

// Blocking both offset boxes stops their valueChanged from reaching Changed while the values are
// written.
void TPlacementBox::SetAlign(const TAlignInfo& align) {
    const QSignalBlocker quietX(FOffsetX);
    const QSignalBlocker quietY(FOffsetY);
    FAnchors->SetAlign(align.ModeIdx);
    FOffsetX->setValue(align.OffsetX);
    FOffsetY->setValue(align.OffsetY);
}

void TPlacementBox::SetRotate(int degrees) {
    FRotate->SetQuietly(degrees);
}

// The value is clamped into WatermarkScaleRange, then rounded with RoundEven and cast to int,
// since the slider holds whole percent.
void TPlacementBox::SetManualScale(float scale) {
    FSize->SetQuietly(static_cast<int>(RoundEven(WatermarkScaleRange.Clamp(scale))));
}

// An anchor starts without offsets.
void TPlacementBox::AnchorClicked(TAlignMode mode) {
    // SetAlign is quiet, so the click announces itself with a single Changed afterwards.
    SetAlign({mode, 0, 0});
    Q_EMIT Changed();
}

void TPlacementBox::WrapModeChanged(int index) {
    FPages->setCurrentIndex(index);
    Q_EMIT Changed();
}
