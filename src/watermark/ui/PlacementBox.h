#pragma once

#include "core/WatermarkInfo.h"

#include <QWidget>

class QComboBox;
class QSpinBox;
class QStackedWidget;
class TAnchorButtons;
class TSliderMirror;

// Where and how one watermark is drawn: wrap mode, then anchor and offsets ("Normal") or tile
// scale and gap ("Tile"), rotation and opacity. Shared by both watermark tabs.
struct TPlacement {
    TAlignInfo Align;
    TWrapMode Mode = wmManual;
    int TileScale = int(WatermarkFreshTileScale);
    int Gap = 0;
    int Rotate = 0;
    int Opacity = 85;
};

// Writes the placement into a watermark record: the anchor and the manual scale when placed by
// hand, the tile's scale and gap when tiling.
template <typename TRecord>
void ApplyPlacement(const TPlacement& placement, float manualScale, TRecord& info) {
    const bool manual = placement.Mode == wmManual;
    info.Mode = placement.Mode;
    info.Align = manual ? placement.Align : TAlignInfo{amTopLeft, 0, 0};
    info.Scale = manual ? manualScale : static_cast<float>(placement.TileScale);
    info.Gap = manual ? 0 : placement.Gap;
    info.Opacity = placement.Opacity;
}

class TPlacementBox : public QWidget {
    Q_OBJECT
public:
    // Controls are named after the prefix ("twm", "iwm"); offsets stay within offsetLimit.
    TPlacementBox(const QString& prefix, int offsetLimit, QWidget* parent = nullptr);

    TPlacement Values() const;
    // Writes every control without a Changed signal.
    void SetValues(const TPlacement& values);
    // A drag on the preview: anchor and offsets, or the rotation, without a Changed signal.
    void SetAlign(const TAlignInfo& align);
    void SetRotate(int degrees);
    // The size of a placed watermark, in percent of the largest that fits: a drag on the
    // preview or a filled record, shown in whole percent without a signal.
    void SetManualScale(float scale);

    TSliderMirror* ManualScale() const { return FSize; }
    TSliderMirror* Opacity() const { return FOpacity; }
    TSliderMirror* TileScale() const { return FScale; }

Q_SIGNALS:
    // A control was changed by the user.
    void Changed();
    // The user set the size of the placed watermark; Changed follows.
    void ManualScaleChanged(int scale);

private:
    QWidget* BuildManualPage(const QString& prefix, int offsetLimit);
    QWidget* BuildTilePage(const QString& prefix);
    void AnchorClicked(TAlignMode mode);
    void WrapModeChanged(int index);

    QComboBox* FWrapMode;
    QStackedWidget* FPages;
    TAnchorButtons* FAnchors = nullptr;
    QSpinBox* FOffsetX = nullptr;
    QSpinBox* FOffsetY = nullptr;
    TSliderMirror* FSize = nullptr;
    TSliderMirror* FScale = nullptr;
    TSliderMirror* FGap = nullptr;
    TSliderMirror* FRotate;
    TSliderMirror* FOpacity;
};
