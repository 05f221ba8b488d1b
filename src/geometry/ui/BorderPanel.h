#pragma once

#include "core/BorderInfo.h"

#include <QGroupBox>
#include <QSize>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QStackedWidget;
class TColorButton;

// The "Border" page: one width for all sides ("Simple") or one per side ("Advanced"), in
// pixels or percent. The "Simple" page writes through to the "Advanced" boxes, so these four
// hold the border in both modes.
class TBorderPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TBorderPanel(QWidget* parent = nullptr);

    // The output size of the selected image before the border, which unit changes convert
    // by; an empty size without a selected image.
    void SetOutputSize(std::function<QSize()> outputSize) { FOutputSize = std::move(outputSize); }

    TBorderInfo GatherBorderInfo() const;
    // Writes a stored border into the controls and shows its page; without one, "Apply Border"
    // is unticked and the rest stays.
    void SetBorderInfo(const std::optional<TBorderInfo>& info);

    QCheckBox* cb_ApplyBorder;
    QAbstractButton* btn_borderbySimple;
    QAbstractButton* btn_borderbyAdvance;
    QStackedWidget* pgcl_BorderMethod;
    TColorButton* cb_BorderColor;
    QSpinBox* sedt_BorderWidth;
    QComboBox* cb_BorderSameMethod;
    TColorButton* cb_Color;
    QSpinBox* sedt_Left;
    QSpinBox* sedt_Right;
    QSpinBox* sedt_Top;
    QSpinBox* sedt_Bottom;
    QComboBox* cb_BorderMethod;

Q_SIGNALS:
    // A setting changed: the preview, the summary and the output line follow.
    void Changed();

private:
    QWidget* BuildSimplePage();
    QWidget* BuildAdvancedPage();
    void Connect();
    void BorderTypeClick(int page);
    void BorderMethodChange(int unit);
    void sedt_BorderWidthChange();
    void cb_BorderSameMethodChange(int unit);
    void ColorChange(TColor color);
    void OnBorderChange();
    void SetLimit(int limit);
    QSize OutputSize() const;

    std::function<QSize()> FOutputSize;
    TBorderMode FBorderMethod = byPersent;
    TBorderMode FSimpleMethod = byPersent;
    bool FDrawFlag = true; // cleared while the panel writes several of its own boxes
};
