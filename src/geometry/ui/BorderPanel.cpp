/*
 * Builds the "Border" group box: an Apply checkbox, Simple/Advanced toggles over a stacked pair of
 * pages, and colour, width and unit controls. The Simple page's width and unit are pushed into the
 * four Advanced side boxes, so GatherBorderInfo reads only those. Unit changes convert the current
 * values through ChangeBorderValue or ChangeSimpleBorderWidth, using the output size from the
 * SetOutputSize callback. FDrawFlag is cleared while a handler writes several boxes, so that one
 * Changed is emitted at the end instead of one per box. Handlers save and restore the flag so they
 * nest.
 */
#include "geometry/ui/BorderPanel.h"

#include "core/Round.h"
#include "core/ui/ColorButton.h"
#include "core/ui/NamedButton.h"
#include "core/ui/NamedWidgets.h"
#include "geometry/BorderValues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int BoxMinimumWidth = 80;

QSpinBox* NewWidthBox(const char* name) {
    auto* box = Named(new QSpinBox, name, QString());
    // Boxes start with the percent range because both unit lists and both stored unit fields start
    // at percent.
    box->setRange(TBorderInfo::PercentSideRange.Min, TBorderInfo::PercentSideRange.Max);
    box->setMinimumWidth(BoxMinimumWidth);
    return box;
}

QComboBox* NewUnitBox(const char* name) {
    auto* box = Named(new QComboBox, name, QStringLiteral("Unit"));
    box->addItems({QStringLiteral("pixel"), QStringLiteral("percent")});
    box->setCurrentIndex(byPersent);
    return box;
}
} // namespace

TBorderPanel::TBorderPanel(QWidget* parent) : QGroupBox(QStringLiteral("Border"), parent) {
    setObjectName(QStringLiteral("gp_border"));
    cb_ApplyBorder = Named(new QCheckBox(QStringLiteral("Apply Border")), "cb_ApplyBorder",
                           QStringLiteral("Apply Border"));
    auto* simple = NewToggle("btn_borderbySimple", QStringLiteral("Simple"));
    auto* advanced = NewToggle("btn_borderbyAdvance", QStringLiteral("Advanced"));
    btn_borderbySimple = simple;
    btn_borderbyAdvance = advanced;
    simple->setChecked(true);
    auto* group = new QButtonGroup(this);
    // The button ids match the page indexes, because the Simple page is added to the stack first.
    group->addButton(simple, 0);
    group->addButton(advanced, 1);
    pgcl_BorderMethod = new QStackedWidget;
    pgcl_BorderMethod->setObjectName(QStringLiteral("pgcl_BorderMethod"));
    pgcl_BorderMethod->addWidget(BuildSimplePage());
    pgcl_BorderMethod->addWidget(BuildAdvancedPage());

    auto* types = new QHBoxLayout;
    types->addWidget(simple);
    types->addWidget(advanced);
    types->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cb_ApplyBorder);
    layout->addLayout(types);
    layout->addWidget(pgcl_BorderMethod);
    layout->addStretch();
    connect(group, &QButtonGroup::idClicked, this, &TBorderPanel::BorderTypeClick);
    // Connect needs the widgets that the two page builders create, so it runs after them.
    Connect();
    // Sets the enabled state of the controls to match the unticked checkbox; no receiver can be
    // connected to Changed yet.
    OnBorderChange();
}

QWidget* TBorderPanel::BuildSimplePage() {
    cb_BorderColor =
        Named(new TColorButton(QStringLiteral("Choose...")), "cb_BorderColor", QString());
    sedt_BorderWidth = NewWidthBox("sedt_BorderWidth");
    cb_BorderSameMethod = NewUnitBox("cb_BorderSameMethod");
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Caption(QStringLiteral("Border Color:"), cb_BorderColor), cb_BorderColor);
    auto* width = new QHBoxLayout;
    width->addWidget(sedt_BorderWidth, 1);
    width->addWidget(cb_BorderSameMethod, 1);
    form->addRow(Caption(QStringLiteral("Border Width:"), sedt_BorderWidth), width);
    return page;
}

QWidget* TBorderPanel::BuildAdvancedPage() {
    cb_Color = Named(new TColorButton(QStringLiteral("Choose...")), "cb_Color", QString());
    sedt_Left = NewWidthBox("sedt_Left");
    sedt_Right = NewWidthBox("sedt_Right");
    sedt_Top = NewWidthBox("sedt_Top");
    sedt_Bottom = NewWidthBox("sedt_Bottom");
    cb_BorderMethod = NewUnitBox("cb_BorderMethod");
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Caption(QStringLiteral("Border Color:"), cb_Color), cb_Color);
    form->addRow(Caption(QStringLiteral("Unit:"), cb_BorderMethod), cb_BorderMethod);
    form->addRow(Caption(QStringLiteral("Left:"), sedt_Left), sedt_Left);
    form->addRow(Caption(QStringLiteral("Right:"), sedt_Right), sedt_Right);
    form->addRow(Caption(QStringLiteral("Top:"), sedt_Top), sedt_Top);
    form->addRow(Caption(QStringLiteral("Bottom:"), sedt_Bottom), sedt_Bottom);
    return page;
}

void TBorderPanel::Connect() {
    connect(cb_ApplyBorder, &QCheckBox::toggled, this, &TBorderPanel::OnBorderChange);
    for (QSpinBox* side : {sedt_Left, sedt_Right, sedt_Top, sedt_Bottom})
        connect(side, &QSpinBox::valueChanged, this, &TBorderPanel::OnBorderChange);
    connect(sedt_BorderWidth, &QSpinBox::valueChanged, this, &TBorderPanel::sedt_BorderWidthChange);
    connect(cb_BorderSameMethod, &QComboBox::currentIndexChanged, this,
            &TBorderPanel::cb_BorderSameMethodChange);
    connect(cb_BorderMethod, &QComboBox::currentIndexChanged, this,
            &TBorderPanel::BorderMethodChange);
    connect(cb_BorderColor, &TColorButton::ColorChanged, this, &TBorderPanel::ColorChange);
    connect(cb_Color, &TColorButton::ColorChanged, this, &TBorderPanel::ColorChange);
}

// The four side boxes hold the border in both modes, so Simple mode needs no separate read. The
// colour comes from cb_Color, which ColorChange keeps equal to the Simple page's button.
TBorderInfo TBorderPanel::GatherBorderInfo() const {
    TBorderInfo info;
    info.Left = sedt_Left->value();
    info.Right = sedt_Right->value();
    info.Top = sedt_Top->value();
    info.Bottom = sedt_Bottom->value();
    info.Color = cb_Color->Color();
    // The unit is the list index: 0 pixel, 1 percent, in the order NewUnitBox adds them.
    info.BorderMethod = cb_BorderMethod->currentIndex();
    info.ApplyBorder = cb_ApplyBorder->isChecked();
    info.Mode = btn_borderbyAdvance->isChecked();
    return info;
}

void TBorderPanel::SetBorderInfo(const std::optional<TBorderInfo>& info) {
    // Without a stored border only the checkbox changes; widths, unit and colour keep their
    // current values.
    if (!info) {
        cb_ApplyBorder->setChecked(false);
        return;
    }
    // Ticking the checkbox fires OnBorderChange, but with FDrawFlag cleared it only enables the
    // controls.
    FDrawFlag = false;
    cb_ApplyBorder->setChecked(true);
    // The stored widths are in the stored unit already: nothing is converted.
    const auto unit = static_cast<TBorderMode>(info->BorderMethod == byPixel ? byPixel : byPersent);
    {
        // The blockers keep BorderMethodChange and cb_BorderSameMethodChange from converting
        // values that are already in the stored unit. Any BorderMethod other than byPixel is
        // treated as percent.
        const QSignalBlocker sides(cb_BorderMethod);
        const QSignalBlocker simple(cb_BorderSameMethod);
        cb_BorderMethod->setCurrentIndex(unit);
        cb_BorderSameMethod->setCurrentIndex(unit);
    }
    FBorderMethod = FSimpleMethod = unit;
    // Maximums are raised or lowered before values are written, so a stored value is not clamped
    // by the previous unit's range.
    SetLimit(TBorderInfo::SideRange(unit).Max);
    sedt_BorderWidth->setMaximum(TBorderInfo::SideRange(unit).Max);
    sedt_BorderWidth->setValue(info->Left);
    // Called explicitly because setValue emits nothing when the width is unchanged, yet all four
    // sides must take Left.
    sedt_BorderWidthChange();
    cb_Color->SetColor(info->Color);
    cb_BorderColor->SetColor(info->Color);
    const int page = info->Mode ? 1 : 0;
    (info->Mode ? btn_borderbyAdvance : btn_borderbySimple)->setChecked(true);
    pgcl_BorderMethod->setCurrentIndex(page);
    // In Advanced mode the other three sides are written after the width copy, so they override
    // the Left value it spread; in Simple mode all four stay equal to Left.
    if (info->Mode) {
        sedt_Right->setValue(info->Right);
        sedt_Top->setValue(info->Top);
        sedt_Bottom->setValue(info->Bottom);
    }
    // The flag is restored before the final call, so exactly one Changed follows the whole load.
    FDrawFlag = true;
    OnBorderChange();
}

QSize TBorderPanel::OutputSize() const {
    // Without a callback the size is empty, and unit changes then clamp values without converting
    // them.
    return FOutputSize ? FOutputSize() : QSize();
}

void TBorderPanel::SetLimit(int limit) {
    for (QSpinBox* box : {sedt_Left, sedt_Right, sedt_Top, sedt_Bottom})
        box->setMaximum(limit);
}

void TBorderPanel::BorderTypeClick(int page) {
    // Changed is emitted only when the page actually changes; clicking the button of the page
    // already shown emits nothing.
    const bool changed = pgcl_BorderMethod->currentIndex() != page;
    (page == 0 ? btn_borderbySimple : btn_borderbyAdvance)->setChecked(true);
    FDrawFlag = false;
    // Entering Advanced copies the Simple unit and width to the sides. Changing the unit list
    // first runs BorderMethodChange, whose converted values are then overwritten with the width.
    if (page == 1) {
        cb_BorderMethod->setCurrentIndex(cb_BorderSameMethod->currentIndex());
        for (QSpinBox* side : {sedt_Left, sedt_Right, sedt_Top, sedt_Bottom})
            side->setValue(sedt_BorderWidth->value());
    } else {
        cb_BorderSameMethod->setCurrentIndex(cb_BorderMethod->currentIndex());
        // The maximum is copied before the value so that Left is not clamped by the Simple box's
        // old range.
        sedt_BorderWidth->setMaximum(sedt_Left->maximum());
        // This write reaches sedt_BorderWidthChange, which sets all four sides to Left, so the
        // separate Right, Top and Bottom values are not kept in Simple mode.
        sedt_BorderWidth->setValue(sedt_Left->value());
    }
    pgcl_BorderMethod->setCurrentIndex(page);
    FDrawFlag = true;
    if (changed)
        OnBorderChange();
}

void TBorderPanel::BorderMethodChange(int unit) {
    const bool drawing = FDrawFlag;
    FDrawFlag = false;
    const auto to = static_cast<TBorderMode>(unit);
    SetLimit(TBorderInfo::PixelSideRange.Max);
    // E.g. with an 800x600 output, Left 5% becomes 40 px and Top 5% becomes 30 px.
    const QMargins sides = ChangeBorderValue(
        {sedt_Left->value(), sedt_Top->value(), sedt_Right->value(), sedt_Bottom->value()},
        OutputSize(), FBorderMethod, to);
    FBorderMethod = to;
    SetLimit(TBorderInfo::SideRange(to).Max);
    sedt_Left->setValue(sides.left());
    sedt_Right->setValue(sides.right());
    sedt_Top->setValue(sides.top());
    sedt_Bottom->setValue(sides.bottom());
    // Writing the four boxes fired OnBorderChange silently; this last call restores the caller's
    // flag and emits once.
    FDrawFlag = drawing;
    OnBorderChange();
}

void TBorderPanel::sedt_BorderWidthChange() {
    const bool drawing = FDrawFlag;
    FDrawFlag = false;
    // Keeps the side unit equal to the Simple unit. A change here runs BorderMethodChange, whose
    // result is replaced by the width written next.
    cb_BorderMethod->setCurrentIndex(cb_BorderSameMethod->currentIndex());
    for (QSpinBox* side : {sedt_Left, sedt_Right, sedt_Top, sedt_Bottom})
        side->setValue(sedt_BorderWidth->value());
    FDrawFlag = drawing;
    OnBorderChange();
}

void TBorderPanel::cb_BorderSameMethodChange(int unit) {
    const bool drawing = FDrawFlag;
    FDrawFlag = false;
    const auto to = static_cast<TBorderMode>(unit);
    // A single width converts along the output width only. E.g. 10% of a 1000-pixel width becomes
    // 100 px.
    const int width =
        ChangeSimpleBorderWidth(sedt_BorderWidth->value(), OutputSize().width(), FSimpleMethod, to);
    FSimpleMethod = to;
    sedt_BorderWidth->setMaximum(TBorderInfo::SideRange(to).Max);
    sedt_BorderWidth->setValue(width);
    FDrawFlag = drawing;
    // setValue above may already have run this handler silently; this call runs it again with the
    // restored flag so that Changed is emitted.
    sedt_BorderWidthChange();
}

void TBorderPanel::ColorChange(TColor color) {
    // Both colour buttons are kept on the same colour whichever one the user picked.
    cb_BorderColor->SetColor(color);
    cb_Color->SetColor(color);
    OnBorderChange();
}

void TBorderPanel::OnBorderChange() {
    const bool on = cb_ApplyBorder->isChecked();
    // Every direct child except the checkbox follows it, including the toggles and the page stack.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != cb_ApplyBorder)
            control->setEnabled(on);
    }
    if (FDrawFlag)
        Q_EMIT Changed();
}
