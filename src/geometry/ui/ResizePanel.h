#pragma once

#include "core/ResizeInfo.h"

#include <QGroupBox>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QStackedWidget;
class TColorButton;
class TKoResizeManager;
class TLinkButton;

// The "Resize" page: the source size, or a size box with presets, unit, resolution, rule,
// policy and filter, or a percent. The controls are the settings; GetResizeInfo reads them.
class TResizePanel : public QGroupBox {
    Q_OBJECT
public:
    // The presets come from the manager's lists, read once here.
    explicit TResizePanel(const TKoResizeManager& presets, QWidget* parent = nullptr);

    TResizeInfo GetResizeInfo() const;
    // Writes a stored size into the controls as if typed, then shows its page; without one,
    // "Original Size".
    void SetResizeInfo(const TResizeInfo& info);
    // "None" with the source size; otherwise the size as the boxes show it, or the percent.
    QString SummaryText() const;
    bool OriginalSize() const;
    // PDF pages take the picture at its own size: the whole page is off, its settings kept.
    void SetPdfOutput(bool pdf);

    QCheckBox* cb_originalSize;
    QAbstractButton* btn_resizeBySize;
    QAbstractButton* btn_resizeByPercent;
    QStackedWidget* pgcl_resize;
    QComboBox* cbb_resizeDocumentPreset;
    QDoubleSpinBox* edt_resizeDocumentWidth;
    QDoubleSpinBox* edt_resizeDocumentHeight;
    QComboBox* cbb_resizeDocumentUnit;
    QSpinBox* edt_resizeDocumentResolution;
    QComboBox* cbb_resizeDocumentRule;
    QCheckBox* cb_resizeDocumentRatio;
    TColorButton* btn_resizeDocumentBackground;
    TLinkButton* llbl_resizeDocumentAdvance;
    QCheckBox* cb_resizeDocumentSwitch;
    QLabel* lbl_resizeDocumentMode;
    QComboBox* cbb_resizeDocumentMode;
    QLabel* lbl_resizeDocumentFilter;
    QComboBox* cbb_resizeDocumentFilter;
    QComboBox* cbb_resizePercent;
    QSpinBox* edt_resizePercent;
    QComboBox* cbb_resizePercentFilter;

Q_SIGNALS:
    // A setting changed: the preview, the summary and the output line follow.
    void Changed();

private:
    QWidget* BuildSizePage();
    QWidget* BuildPercentPage();
    void Connect();
    void SetupResizePanel();
    // Every control but "Original Size"; nothing changes when they already are so.
    void EnableResizeControls(bool enabled);
    void ShowResizeAdvanced(bool visible);
    void OriginalSizeClick();
    void ResizeTypeClick(int page);
    void ResizeBySizeAdvanceClick();
    void ResizeBySizePresetChange(int entry);
    void ResizeByPercentPresetChange(int entry);
    void ResizeBySizePresetChanged();
    void ResizeByPercentPresetChanged();
    void ResizeBySizeUnitChange(int unit);
    void ResizeBySizeRuleChange(int rule);
    void ResizeBySizeRatioClick(bool ticked);
    // A value of the size page changed by the user: the preset turns to "Custom".
    void SizeValueChange();
    void PercentValueChange();
    void SetUnitBounds(int unit);
    void WriteSize(const TBySizeInfo& size);
    void Notify();

    const TKoResizeManager& FPresets;
    int FResizeUnit = -1;       // the unit the width and height boxes express
    bool FIsPresetFill = false; // the panel writes its own controls
    bool FFlag = false;         // a unit conversion rewrites the width and height
};
