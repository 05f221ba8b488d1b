/*
 * Builds the "Resize" group box: an Original Size checkbox and By Size/By Percent toggles over a
 * stacked pair of pages. The size page holds a preset list, width and height in a chosen unit,
 * resolution, rule, background and advanced options; the percent page holds a preset list, percent
 * and filter. GetResizeInfo reads the controls into a TResizeInfo, and SetResizeInfo and the
 * preset lists write them back. Any edit made by hand resets the matching preset list to its first
 * entry. FIsPresetFill and FFlag keep the panel's own writes from counting as edits or emitting
 * Changed.
 */
#include "geometry/ui/ResizePanel.h"

#include "core/ui/ColorButton.h"
#include "core/ui/LinkButton.h"
#include "core/ui/NamedButton.h"
#include "core/ui/NamedWidgets.h"
#include "geometry/ResizeManager.h"
#include "geometry/ResizePanelDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr double MmPerInch = 25.4;
constexpr int BoxWidth = 110;
constexpr int BySpacing = 4;
constexpr int UnitListLength = 4;
const QString AdvancedCaption = QStringLiteral("Advanced >>");
const QString SimpleCaption = QStringLiteral("<< Simple");

// Decimals a width or height shows in each unit: about one pixel at the usual resolutions.
int UnitDecimals(int unit) {
    // E.g. at 300 DPI one pixel is about 0.0033 in or 0.085 mm, so four and two decimals resolve
    // it.
    return unit == suInches ? 4 : unit == suMm ? 2 : 0;
}

// Shows its value without trailing zeros, so 2.56 inches do not read 2.5600.
class TDecimalBox : public QDoubleSpinBox {
public:
    // The C locale makes '.' the decimal separator, which textFromValue relies on.
    TDecimalBox() { setLocale(QLocale::c()); }

protected:
    QString textFromValue(double value) const override {
        QString text = locale().toString(value, 'f', decimals());
        // Zeros are trimmed only when there is a decimal point, so 100 shown with no decimals
        // keeps its zeros. E.g. 2.5600 shows 2.56 and 3.0000 shows 3.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text;
    }
};

QComboBox* NewList(const char* name, const QString& accessible, const QStringList& entries) {
    auto* list = Named(new QComboBox, name, accessible);
    list->addItems(entries);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    return list;
}

double ConvertValue(double value, int from, int to, int resolution) {
    // A negative source unit, such as an empty list's index, leaves the value unchanged.
    if (from < 0 || from == to)
        return value;
    // Conversion goes through inches. E.g. 1200 px at 300 DPI is 4 in, which is 101.6 mm.
    const double inches = from == suPixel ? value / resolution
                          : from == suMm  ? value / MmPerInch
                                          : value;
    return to == suPixel ? inches * resolution : to == suMm ? inches * MmPerInch : inches;
}
} // namespace

TResizePanel::TResizePanel(const TKoResizeManager& presets, QWidget* parent)
    : QGroupBox(QStringLiteral("Resize"), parent), FPresets(presets) {
    setObjectName(QStringLiteral("gp_resize"));
    cb_originalSize = Named(new QCheckBox(QStringLiteral("Original Size")), "cb_originalSize",
                            QStringLiteral("Original Size"));
    auto* bySize = NewToggle("btn_resizeBySize", QStringLiteral("By Size"));
    auto* byPercent = NewToggle("btn_resizeByPercent", QStringLiteral("By Percent"));
    btn_resizeBySize = bySize;
    btn_resizeByPercent = byPercent;
    auto* group = new QButtonGroup(this);
    // The button ids match the page indexes, because the size page is added to the stack first.
    group->addButton(bySize, 0);
    group->addButton(byPercent, 1);
    pgcl_resize = new QStackedWidget;
    pgcl_resize->setObjectName(QStringLiteral("pgcl_resize"));
    pgcl_resize->addWidget(BuildSizePage());
    pgcl_resize->addWidget(BuildPercentPage());

    auto* types = new QHBoxLayout;
    types->addWidget(bySize);
    types->addWidget(byPercent);
    types->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cb_originalSize);
    layout->addLayout(types);
    layout->addWidget(pgcl_resize);
    layout->addStretch();
    connect(group, &QButtonGroup::idClicked, this, &TResizePanel::ResizeTypeClick);
    // Defaults are written before Connect, so no handler runs while they are filled in.
    SetupResizePanel();
    Connect();
}

QWidget* TResizePanel::BuildSizePage() {
    cbb_resizeDocumentPreset =
        NewList("cbb_resizeDocumentPreset", QString(), SizePresetEntries(FPresets));
    edt_resizeDocumentWidth = Named(new TDecimalBox, "edt_resizeDocumentWidth", QString());
    edt_resizeDocumentHeight = Named(new TDecimalBox, "edt_resizeDocumentHeight", QString());
    cbb_resizeDocumentUnit =
        NewList("cbb_resizeDocumentUnit", QStringLiteral("Unit"), ResizeUnitCaptions());
    // Room for "inches" beside the width box within the column.
    cbb_resizeDocumentUnit->setMinimumContentsLength(UnitListLength);
    edt_resizeDocumentResolution = Named(new QSpinBox, "edt_resizeDocumentResolution", QString());
    edt_resizeDocumentResolution->setRange(MinResizeResolution, MaxResizeResolution);
    edt_resizeDocumentResolution->setSuffix(QStringLiteral(" DPI"));
    cbb_resizeDocumentRule = NewList("cbb_resizeDocumentRule", QString(), ResizeRuleCaptions());
    cb_resizeDocumentRatio =
        Named(new QCheckBox(QStringLiteral("Preserve aspect ratio")), "cb_resizeDocumentRatio",
              QStringLiteral("Preserve aspect ratio"));
    btn_resizeDocumentBackground =
        Named(new TColorButton(QStringLiteral("Background"), clWhite),
              "btn_resizeDocumentBackground", QStringLiteral("Background"));
    llbl_resizeDocumentAdvance =
        Named(new TLinkButton(AdvancedCaption), "llbl_resizeDocumentAdvance", AdvancedCaption);
    cb_resizeDocumentSwitch = Named(
        new QCheckBox(QStringLiteral("Switch width and height to match long side")),
        "cb_resizeDocumentSwitch", QStringLiteral("Switch width and height to match long side"));
    cbb_resizeDocumentMode = NewList("cbb_resizeDocumentMode", QString(), ResizeModeCaptions());
    cbb_resizeDocumentFilter =
        NewList("cbb_resizeDocumentFilter", QString(), ResampleFilterCaptions());
    for (QWidget* box : {static_cast<QWidget*>(edt_resizeDocumentWidth),
                         static_cast<QWidget*>(edt_resizeDocumentHeight),
                         static_cast<QWidget*>(edt_resizeDocumentResolution)})
        box->setFixedWidth(BoxWidth);

    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Caption(QStringLiteral("Preset Size:"), cbb_resizeDocumentPreset),
                 cbb_resizeDocumentPreset);
    auto* width = new QHBoxLayout;
    width->addWidget(edt_resizeDocumentWidth);
    width->addSpacing(BySpacing);
    width->addWidget(new QLabel(QStringLiteral("X")));
    width->addSpacing(BySpacing);
    width->addWidget(cbb_resizeDocumentUnit, 1);
    form->addRow(Caption(QStringLiteral("Width:"), edt_resizeDocumentWidth), width);
    auto* height = new QHBoxLayout;
    height->addWidget(edt_resizeDocumentHeight);
    height->addStretch();
    form->addRow(Caption(QStringLiteral("Height:"), edt_resizeDocumentHeight), height);
    auto* resolution = new QHBoxLayout;
    resolution->addWidget(edt_resizeDocumentResolution);
    resolution->addStretch();
    form->addRow(Caption(QStringLiteral("Resolution:"), edt_resizeDocumentResolution), resolution);
    auto* rule = new QHBoxLayout;
    rule->addWidget(cbb_resizeDocumentRule, 1);
    rule->addWidget(btn_resizeDocumentBackground);
    form->addRow(Caption(QStringLiteral("Mode:"), cbb_resizeDocumentRule), rule);
    form->addRow(cb_resizeDocumentRatio);
    form->addRow(llbl_resizeDocumentAdvance);
    form->addRow(cb_resizeDocumentSwitch);
    lbl_resizeDocumentMode = Caption(QStringLiteral("Policy:"), cbb_resizeDocumentMode);
    form->addRow(lbl_resizeDocumentMode, cbb_resizeDocumentMode);
    lbl_resizeDocumentFilter =
        Caption(QStringLiteral("Resample Filter:"), cbb_resizeDocumentFilter);
    form->addRow(lbl_resizeDocumentFilter, cbb_resizeDocumentFilter);
    // Tab reads the size first, then its unit.
    QWidget::setTabOrder(edt_resizeDocumentWidth, edt_resizeDocumentHeight);
    QWidget::setTabOrder(edt_resizeDocumentHeight, cbb_resizeDocumentUnit);
    return page;
}

QWidget* TResizePanel::BuildPercentPage() {
    cbb_resizePercent = NewList("cbb_resizePercent", QString(), PercentPresetEntries(FPresets));
    edt_resizePercent = Named(new QSpinBox, "edt_resizePercent", QString());
    edt_resizePercent->setRange(MinResizePercent, MaxResizePercent);
    edt_resizePercent->setSuffix(QStringLiteral("%"));
    edt_resizePercent->setFixedWidth(BoxWidth);
    cbb_resizePercentFilter =
        NewList("cbb_resizePercentFilter", QString(), ResampleFilterCaptions());
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Caption(QStringLiteral("Preset Size:"), cbb_resizePercent), cbb_resizePercent);
    auto* percent = new QHBoxLayout;
    percent->addWidget(edt_resizePercent);
    percent->addStretch();
    form->addRow(Caption(QStringLiteral("Percent:"), edt_resizePercent), percent);
    form->addRow(Caption(QStringLiteral("Resample Filter:"), cbb_resizePercentFilter),
                 cbb_resizePercentFilter);
    return page;
}

void TResizePanel::SetupResizePanel() {
    const TResizePanelDefaults defaults;
    // The flag only marks the fill; the handlers are not connected yet.
    FIsPresetFill = true;
    cb_originalSize->setChecked(defaults.OriginalSize);
    (defaults.Page == 0 ? btn_resizeBySize : btn_resizeByPercent)->setChecked(true);
    pgcl_resize->setCurrentIndex(defaults.Page);
    WriteSize(defaults.BySize);
    // The unit handler that would normally record the unit is not connected yet, so FResizeUnit is
    // set by hand.
    FResizeUnit = defaults.BySize.Unit;
    cb_resizeDocumentRatio->setChecked(defaults.PreserveAspectRatio);
    // The background button is shown only for the Center rule.
    btn_resizeDocumentBackground->setVisible(defaults.BySize.Rule == srCenter);
    cbb_resizeDocumentPreset->setCurrentIndex(defaults.SizePresetEntry);
    edt_resizePercent->setValue(defaults.ByPercent.Percent);
    cbb_resizePercentFilter->setCurrentIndex(defaults.ByPercent.Filter);
    FIsPresetFill = false;
    ShowResizeAdvanced(defaults.AdvancedShown);
    EnableResizeControls(!defaults.OriginalSize);
    // Called directly because the list's signal is not connected yet; with FIsPresetFill cleared
    // it also emits Changed.
    const int percentEntry = InitialPercentPresetEntry(FPresets.PercentPresetCount());
    cbb_resizePercent->setCurrentIndex(percentEntry);
    ResizeByPercentPresetChange(percentEntry);
}

void TResizePanel::Connect() {
    connect(cb_originalSize, &QCheckBox::toggled, this, &TResizePanel::OriginalSizeClick);
    connect(llbl_resizeDocumentAdvance, &QPushButton::clicked, this,
            &TResizePanel::ResizeBySizeAdvanceClick);
    connect(cbb_resizeDocumentPreset, &QComboBox::currentIndexChanged, this,
            &TResizePanel::ResizeBySizePresetChange);
    connect(cbb_resizePercent, &QComboBox::currentIndexChanged, this,
            &TResizePanel::ResizeByPercentPresetChange);
    connect(cbb_resizeDocumentUnit, &QComboBox::currentIndexChanged, this,
            &TResizePanel::ResizeBySizeUnitChange);
    connect(cbb_resizeDocumentRule, &QComboBox::currentIndexChanged, this,
            &TResizePanel::ResizeBySizeRuleChange);
    connect(cb_resizeDocumentRatio, &QCheckBox::toggled, this,
            &TResizePanel::ResizeBySizeRatioClick);
    connect(edt_resizeDocumentWidth, &QDoubleSpinBox::valueChanged, this,
            &TResizePanel::SizeValueChange);
    connect(edt_resizeDocumentHeight, &QDoubleSpinBox::valueChanged, this,
            &TResizePanel::SizeValueChange);
    // Resolution changes the pixel bounds of inch and millimetre values, so the bounds are
    // refreshed before the edit is handled.
    connect(edt_resizeDocumentResolution, &QSpinBox::valueChanged, this, [this] {
        SetUnitBounds(cbb_resizeDocumentUnit->currentIndex());
        SizeValueChange();
    });
    connect(btn_resizeDocumentBackground, &TColorButton::ColorChanged, this,
            &TResizePanel::SizeValueChange);
    connect(cbb_resizeDocumentFilter, &QComboBox::currentIndexChanged, this,
            &TResizePanel::SizeValueChange);
    connect(cbb_resizeDocumentMode, &QComboBox::currentIndexChanged, this,
            &TResizePanel::SizeValueChange);
    connect(cb_resizeDocumentSwitch, &QCheckBox::toggled, this, &TResizePanel::SizeValueChange);
    connect(edt_resizePercent, &QSpinBox::valueChanged, this, &TResizePanel::PercentValueChange);
    connect(cbb_resizePercentFilter, &QComboBox::currentIndexChanged, this,
            &TResizePanel::PercentValueChange);
}

TResizeInfo TResizePanel::GetResizeInfo() const {
    TResizeInfo info;
    // With Original Size ticked, the default TResizeInfo is returned without any resize settings
    // written into it.
    if (cb_originalSize->isChecked())
        return info;
    // Page 1 is By Percent. An empty filter list (index -1) falls back to DefaultResampleFilter.
    if (pgcl_resize->currentIndex() == 1) {
        info.ResizeType = rtByPercent;
        const int filter = cbb_resizePercentFilter->currentIndex();
        info.PInfo =
            TByPercentInfo{edt_resizePercent->value(), filter < 0 ? DefaultResampleFilter : filter};
        return info;
    }
    info.ResizeType = rtBySize;
    TBySizeInfo size;
    size.Width = static_cast<float>(edt_resizeDocumentWidth->value());
    size.Height = static_cast<float>(edt_resizeDocumentHeight->value());
    // The unit comes from FResizeUnit, the unit the values were last converted to, not from the
    // list's index.
    size.Unit = static_cast<std::uint8_t>(FResizeUnit < 0 ? suPixel : FResizeUnit);
    size.Resolution = edt_resizeDocumentResolution->value();
    size.Rule = static_cast<std::uint8_t>(std::max(cbb_resizeDocumentRule->currentIndex(), 0));
    // Only Center and Crop carry the button's colour; other rules keep the TBySizeInfo default
    // background.
    if (size.Rule == srCenter || size.Rule == srCrop)
        size.Background = btn_resizeDocumentBackground->Color();
    size.Switch = cb_resizeDocumentSwitch->isChecked();
    // Rule and mode are clamped to 0 when their list has no selection.
    size.Mode = static_cast<std::uint8_t>(std::max(cbb_resizeDocumentMode->currentIndex(), 0));
    const int filter = cbb_resizeDocumentFilter->currentIndex();
    size.Filter = filter < 0 ? DefaultResampleFilter : filter;
    info.PInfo = size;
    return info;
}

void TResizePanel::SetResizeInfo(const TResizeInfo& info) {
    // Each write below goes through the connected handlers, so the preset list falls back to its
    // first entry and Changed may be emitted more than once.
    if (const TBySizeInfo* size = info.BySize()) {
        cb_originalSize->setChecked(false);
        // WriteSize changes the unit list first, and the unit handler records the new unit in
        // FResizeUnit.
        WriteSize(*size);
        ResizeTypeClick(0);
    } else if (const TByPercentInfo* percent = info.ByPercent()) {
        cb_originalSize->setChecked(false);
        edt_resizePercent->setValue(percent->Percent);
        cbb_resizePercentFilter->setCurrentIndex(percent->Filter);
        ResizeTypeClick(1);
    } else {
        // Only the checkbox changes; the page and values stay, and OriginalSizeClick runs only if
        // the tick state changes.
        cb_originalSize->setChecked(true);
    }
}

QString TResizePanel::SummaryText() const {
    if (cb_originalSize->isChecked())
        return QStringLiteral("None");
    if (pgcl_resize->currentIndex() == 1)
        return edt_resizePercent->cleanText() + QStringLiteral("%");
    // Captions are picked by unit index, and an out-of-range index gives an empty suffix. E.g.
    // "800 X 600 pixel".
    static const QStringList units{QStringLiteral(" pixel"), QStringLiteral(" inches"),
                                   QStringLiteral(" mm")};
    const int unit = cbb_resizeDocumentUnit->currentIndex();
    return edt_resizeDocumentWidth->text() + QStringLiteral(" X ") +
           edt_resizeDocumentHeight->text() + units.value(unit);
}

bool TResizePanel::OriginalSize() const {
    return cb_originalSize->isChecked();
}

void TResizePanel::EnableResizeControls(bool enabled) {
    // Every direct child except the checkbox follows it, including the toggles and the page stack.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != cb_originalSize)
            control->setEnabled(enabled);
    }
}

// PDF output disables everything, the checkbox included; otherwise the controls follow the
// checkbox.
void TResizePanel::SetPdfOutput(bool pdf) {
    cb_originalSize->setEnabled(!pdf);
    EnableResizeControls(!pdf && !OriginalSize());
}

void TResizePanel::ShowResizeAdvanced(bool visible) {
    for (QWidget* control : {static_cast<QWidget*>(cb_resizeDocumentSwitch),
                             static_cast<QWidget*>(lbl_resizeDocumentMode),
                             static_cast<QWidget*>(cbb_resizeDocumentMode),
                             static_cast<QWidget*>(lbl_resizeDocumentFilter),
                             static_cast<QWidget*>(cbb_resizeDocumentFilter)})
        control->setVisible(visible);
}

void TResizePanel::OriginalSizeClick() {
    EnableResizeControls(!cb_originalSize->isChecked());
    Notify();
}

void TResizePanel::ResizeTypeClick(int page) {
    (page == 0 ? btn_resizeBySize : btn_resizeByPercent)->setChecked(true);
    pgcl_resize->setCurrentIndex(page);
    Notify();
}

void TResizePanel::ResizeBySizeAdvanceClick() {
    // The caption holds the state: while it reads "Advanced >>" the options are hidden, so a click
    // shows them and switches the caption to "<< Simple".
    const bool show =
        llbl_resizeDocumentAdvance->text().compare(AdvancedCaption, Qt::CaseInsensitive) == 0;
    llbl_resizeDocumentAdvance->setText(show ? SimpleCaption : AdvancedCaption);
    llbl_resizeDocumentAdvance->setAccessibleName(llbl_resizeDocumentAdvance->text());
    ShowResizeAdvanced(show);
}

void TResizePanel::ResizeBySizePresetChange(int entry) {
    // Entry 0 stands for no preset; entry n is preset n-1. A preset that is not by size is
    // ignored.
    const TResizePreset* preset = entry > 0 ? FPresets.GetSizePreset(entry - 1) : nullptr;
    if (!preset || !preset->Info.BySize())
        return;
    // The previous flag is restored rather than cleared, so a fill started elsewhere is not cut
    // short. Meanwhile the box edits neither reset the list nor emit, and one Notify follows.
    const bool filling = FIsPresetFill;
    FIsPresetFill = true;
    WriteSize(*preset->Info.BySize());
    FIsPresetFill = filling;
    Notify();
}

void TResizePanel::ResizeByPercentPresetChange(int entry) {
    const TResizePreset* preset = entry > 0 ? FPresets.GetPercentPreset(entry - 1) : nullptr;
    if (!preset || !preset->Info.ByPercent())
        return;
    const bool filling = FIsPresetFill;
    FIsPresetFill = true;
    edt_resizePercent->setValue(preset->Info.ByPercent()->Percent);
    cbb_resizePercentFilter->setCurrentIndex(preset->Info.ByPercent()->Filter);
    FIsPresetFill = filling;
    Notify();
}

void TResizePanel::WriteSize(const TBySizeInfo& size) {
    // The unit is set first: its handler converts the old values, which are overwritten below, and
    // records the unit.
    cbb_resizeDocumentUnit->setCurrentIndex(size.Unit);
    edt_resizeDocumentResolution->setValue(size.Resolution);
    // The resolution goes in before the bounds, which depend on it, and the bounds before width
    // and height, so these are not clamped by the old unit's range.
    SetUnitBounds(size.Unit);
    edt_resizeDocumentWidth->setValue(size.Width);
    edt_resizeDocumentHeight->setValue(size.Height);
    cbb_resizeDocumentRule->setCurrentIndex(size.Rule);
    btn_resizeDocumentBackground->SetColor(size.Background);
    cbb_resizeDocumentMode->setCurrentIndex(size.Mode);
    cbb_resizeDocumentFilter->setCurrentIndex(size.Filter);
    cb_resizeDocumentSwitch->setChecked(size.Switch);
}

void TResizePanel::ResizeBySizePresetChanged() {
    // Resetting to entry 0 reaches ResizeBySizePresetChange, which returns at once for that entry.
    if (!FIsPresetFill)
        cbb_resizeDocumentPreset->setCurrentIndex(0);
}

void TResizePanel::ResizeByPercentPresetChanged() {
    if (!FIsPresetFill)
        cbb_resizePercent->setCurrentIndex(0);
}

void TResizePanel::SetUnitBounds(int unit) {
    // A negative unit takes pixel bounds, and UnitDecimals gives it 0 decimals.
    const TResizeBoxRange range = ResizeBoxRange(static_cast<std::uint8_t>(std::max(unit, 0)),
                                                 edt_resizeDocumentResolution->value());
    for (QDoubleSpinBox* box : {edt_resizeDocumentWidth, edt_resizeDocumentHeight}) {
        box->setDecimals(UnitDecimals(unit));
        box->setRange(range.Min, range.Max);
    }
}

void TResizePanel::ResizeBySizeUnitChange(int unit) {
    // The values are read before the range changes below can clamp them.
    const float width = static_cast<float>(edt_resizeDocumentWidth->value());
    const float height = static_cast<float>(edt_resizeDocumentHeight->value());
    const bool filling = FIsPresetFill;
    // Both flags keep the box writes from emitting Changed or resetting the preset list; one
    // Notify follows.
    FFlag = true;
    FIsPresetFill = true;
    const int resolution = edt_resizeDocumentResolution->value();
    // Widest bounds first, so that no value is cut by the bounds of the unit it leaves.
    for (QDoubleSpinBox* box : {edt_resizeDocumentWidth, edt_resizeDocumentHeight}) {
        box->setDecimals(UnitDecimals(unit));
        box->setRange(0, MaxResizePixels * MmPerInch);
    }
    // E.g. 1200 by 900 px at 300 DPI become 4 by 3 in.
    edt_resizeDocumentWidth->setValue(ConvertValue(width, FResizeUnit, unit, resolution));
    edt_resizeDocumentHeight->setValue(ConvertValue(height, FResizeUnit, unit, resolution));
    FResizeUnit = unit;
    SetUnitBounds(unit);
    FIsPresetFill = filling;
    FFlag = false;
    Notify();
}

void TResizePanel::ResizeBySizeRuleChange(int rule) {
    // The background button is shown only when the rule's caption reads "center" in any case.
    btn_resizeDocumentBackground->setVisible(cbb_resizeDocumentRule->itemText(rule).toLower() ==
                                             QStringLiteral("center"));
    ResizeBySizePresetChanged();
    const bool filling = FIsPresetFill;
    FIsPresetFill = true;
    // The flag keeps ResizeBySizeRatioClick from writing the rule back while the ratio box follows
    // it: ticked only for Fit.
    cb_resizeDocumentRatio->setChecked(rule == srFit);
    FIsPresetFill = filling;
    Notify();
}

void TResizePanel::ResizeBySizeRatioClick(bool ticked) {
    ResizeBySizePresetChanged();
    // During a fill the ratio box follows the rule, so the rule is not changed from here.
    if (FIsPresetFill)
        return;
    // Ticking picks Fit and unticking picks Stretch. The rule handler then sets the box to the
    // state it already has, so the two do not loop.
    cbb_resizeDocumentRule->setCurrentIndex(ticked ? srFit : srStretch);
    Notify();
}

void TResizePanel::SizeValueChange() {
    ResizeBySizePresetChanged();
    Notify();
}

void TResizePanel::PercentValueChange() {
    ResizeByPercentPresetChanged();
    Notify();
}

void TResizePanel::Notify() {
    // Changed is emitted only for edits that are not part of a fill or a unit conversion.
    if (!FIsPresetFill && !FFlag)
        Q_EMIT Changed();
}
