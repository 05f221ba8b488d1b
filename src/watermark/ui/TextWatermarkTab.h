#pragma once

#include "core/WatermarkInfo.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TWatermarkColorButton;
class TPlacementBox;
class TSliderMirror;

// Inserts the text at the caret of the box, leaving the caret after it.
void InsertAtCaret(QPlainTextEdit& box, const QString& text);

// The "Text Watermark" tab: the switch, the lines with their wildcard and symbol menu, the
// font, edge and shadow sub-pages and the placement.
class TTextWatermarkTab : public QWidget {
    Q_OBJECT
public:
    explicit TTextWatermarkTab(QWidget* parent = nullptr);

    // The wildcard menu of the "+" button; its wildcard items carry their tokens as data.
    QMenu* WildcardMenu() const { return skpm_twm; }
    // Adds the "Special Symbol" submenu as the menu's third entry.
    void AddSpecialSymbols();

    bool IsOn() const;
    // The lines as typed; an empty text box gives the single line "Text" and, unless it is
    // being typed in, shows it again.
    TTextInfo GatherTextInfo();
    std::optional<TShadowInfo> GatherShadowInfo() const;
    // The record with the given manual scale; empty while the watermark is off.
    std::optional<TTextWatermarkInfo> Gather(float manualScale);
    // Writes the record (or switches off) without a Changed signal.
    void Fill(const std::optional<TTextWatermarkInfo>& info);
    void SwitchOff();

    TPlacementBox* Placement() const { return FPlacement; }

Q_SIGNALS:
    void Changed();
    // The tile scale slider was let go: the font is refitted to the new size.
    void ScaleFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildFontPage();
    QWidget* BuildEdgePage();
    QWidget* BuildShadowPage();
    QToolButton* NewTextToggle(const char* name, const QString& text, const QString& caption);
    void ShowWildcardMenu();
    void ShowEditMenu(const QPoint& at);
    void InsertWildcard(QAction* item);
    void AddTextWatermarkClick(bool ticked);
    int GatherFontStyle(const QString& family) const;
    void EnableControls();
    bool IsTextValid() const;
    bool IsTextBeingEdited() const;
    // An empty text box shows "Text" again.
    void RestoreDefaultText();

    QCheckBox* cb_twmAddText;
    QPlainTextEdit* edt_twmText;
    QLabel* lbl_twmTextLimit; // the text's bounds, beside the box
    QToolButton* btn_wildcard;
    QMenu* skpm_twm;
    QStackedWidget* FEffectPages;
    QButtonGroup* FEffectButtons;
    QFontComboBox* cbb_twmFont = nullptr;
    QToolButton* btn_twmB = nullptr;
    QToolButton* btn_twmI = nullptr;
    QToolButton* btn_twmU = nullptr;
    QToolButton* btn_twmABC = nullptr;
    TWatermarkColorButton* btn_twmFontColor = nullptr;
    QButtonGroup* FTextAlign = nullptr;
    QCheckBox* cb_twmEdge = nullptr;
    TWatermarkColorButton* btn_twmEdgeColor = nullptr;
    TSliderMirror* FThickness = nullptr;
    QCheckBox* cb_twmShadow = nullptr;
    TWatermarkColorButton* btn_twmShadowColor = nullptr;
    QSpinBox* edt_twmShadowAngle = nullptr;
    QSpinBox* edt_twmShadowDistance = nullptr;
    QSpinBox* edt_twmShadowBlur = nullptr;
    TSliderMirror* FShadowOpacity = nullptr;
    TPlacementBox* FPlacement;
};
