/*
 * Builds the text watermark tab and turns it into a TTextWatermarkInfo and back. A switch enables
 * everything else. Below it sit a text box kept in bounds by TTextLimitGuard, a wildcard menu,
 * three effect pages (font, edge, shadow) flipped by tool buttons, and a TPlacementBox for
 * position, rotation and opacity. Each user edit emits Changed. Gather reads the controls only
 * while the switch is on, and Fill writes a record back with signals held. An emptied text box
 * gets the default text back when focus leaves it, or when the record is gathered while the box is
 * not being edited.
 */
#include "watermark/ui/TextWatermarkTab.h"

#include "core/Color.h"
#include "core/ui/NamedButton.h"
#include "core/ui/NamedWidgets.h"
#include "watermark/TextFont.h"
#include "watermark/ui/PlacementBox.h"
#include "watermark/ui/SliderMirror.h"
#include "watermark/ui/TextLimitGuard.h"
#include "watermark/ui/WatermarkColorButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Put back into an emptied box, and used in the record while the box has no text.
const QString DefaultText = QStringLiteral("Text");
// The starting font, and the fallback when the combo's family is empty.
const QString DefaultFont = QStringLiteral("Arial");
// The text's offsets are not bounded by the area.
constexpr int OffsetLimit = TTextWatermarkInfo::OffsetRange.Max;
// The angle box moves in steps of this many degrees.
constexpr int ShadowAngleStep = 5;
// The blur box shows the blur times this factor as a whole number: Gather divides by it, and Fill
// multiplies and truncates.
constexpr int BlurPerUnit = TShadowInfo::BlurShownPerUnit;
// Index in the wildcard menu's actions before which the symbol submenu is inserted.
constexpr int SpecialSymbolPosition = 2;

// Name becomes the action's object name, Caption its text, and Sign the text it inserts, carried
// as the action's data.
struct TSymbol {
    const char* Name;
    const char* Caption;
    const char* Sign;
};
constexpr TSymbol Symbols[] = {{"mni_Brand", "Brand(\u2122)", "\u2122"},
                               {"mni_Copyright", "Copyright(\u00a9)", "\u00a9"},
                               {"mni_Registered", "Registered(\u00ae)", "\u00ae"}};

// The lower bound is always 0, whatever the range's minimum.
QSpinBox* NewNumberBox(const char* name, const QString& caption, int maximum, int value) {
    auto* box = Named(new QSpinBox, name, caption);
    box->setRange(0, maximum);
    box->setValue(value);
    return box;
}

// Font and edge colours are written fully opaque, whatever alpha the colour button holds.
QColor Opaque(QColor color) {
    color.setAlpha(255);
    return color;
}
} // namespace

// Focus comes first so the insertion lands at the box's own caret, replacing any selection. It
// passes through the text guard just like typing.
void InsertAtCaret(QPlainTextEdit& box, const QString& text) {
    box.setFocus();
    box.textCursor().insertText(text);
}

TTextWatermarkTab::TTextWatermarkTab(QWidget* parent)
    : QWidget(parent), cb_twmAddText(new QCheckBox(QStringLiteral("Add Text"), this)),
      edt_twmText(new QPlainTextEdit(DefaultText, this)),
      lbl_twmTextLimit(new QLabel(QStringLiteral("At most %1 lines and %2 characters")
                                      .arg(TTextInfo::LineCountRange.Max)
                                      .arg(TTextInfo::CharacterCountRange.Max),
                                  this)),
      btn_wildcard(new QToolButton(this)), skpm_twm(new QMenu(this)),
      FEffectPages(new QStackedWidget(this)), FEffectButtons(new QButtonGroup(this)),
      FPlacement(new TPlacementBox(QStringLiteral("twm"), OffsetLimit, this)) {
    setObjectName(QStringLiteral("pg_textWatermark"));
    cb_twmAddText->setObjectName(QStringLiteral("cb_twmAddText"));
    cb_twmAddText->setAccessibleName(QStringLiteral("Add Text"));
    edt_twmText->setObjectName(QStringLiteral("edt_twmText"));
    edt_twmText->setAccessibleName(QStringLiteral("Text"));
    // The box grows no taller than four lines of its own font.
    edt_twmText->setMaximumHeight(edt_twmText->fontMetrics().lineSpacing() * 4);
    lbl_twmTextLimit->setObjectName(QStringLiteral("lbl_twmTextLimit"));
    lbl_twmTextLimit->setAccessibleName(lbl_twmTextLimit->text());
    btn_wildcard->setObjectName(QStringLiteral("btn_wildcard"));
    btn_wildcard->setText(QStringLiteral("+"));
    btn_wildcard->setAccessibleName(QStringLiteral("Insert Wildcard"));
    btn_wildcard->setToolTip(QStringLiteral("Insert Wildcard"));
    skpm_twm->setObjectName(QStringLiteral("skpm_twm"));

    auto* effects = new QHBoxLayout;
    // Button ids 0, 1 and 2 follow the order of the pages added below, so idClicked can pass the
    // id straight to FEffectPages; only Font starts checked.
    int page = 0;
    for (const char* caption : {"Font", "Edge", "Shadow"}) {
        // The names come out as btn_twmFont, btn_twmEdge and btn_twmShadow.
        QToolButton* button = NewNamedToolButton(("btn_twm" + std::string(caption)).c_str(),
                                                 QLatin1String(caption), this);
        button->setCheckable(true);
        button->setChecked(page == 0);
        FEffectButtons->addButton(button, page++);
        effects->addWidget(button);
    }
    effects->addStretch();
    FEffectPages->addWidget(BuildFontPage());
    FEffectPages->addWidget(BuildEdgePage());
    FEffectPages->addWidget(BuildShadowPage());

    auto* text = new QHBoxLayout;
    text->addWidget(edt_twmText, 1);
    text->addWidget(btn_wildcard, 0, Qt::AlignTop);
    // The bounds share the switch's row, so the page grows no taller.
    auto* head = new QHBoxLayout;
    head->addWidget(cb_twmAddText);
    head->addStretch();
    head->addWidget(lbl_twmTextLimit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(text);
    layout->addLayout(effects);
    layout->addWidget(FEffectPages);
    layout->addWidget(FPlacement);
    layout->addStretch();

    connect(cb_twmAddText, &QCheckBox::toggled, this, &TTextWatermarkTab::AddTextWatermarkClick);
    // The guard first, so that the text is within its bounds when the rest hears of it.
    new TTextLimitGuard(*edt_twmText);
    connect(edt_twmText, &QPlainTextEdit::textChanged, this, &TTextWatermarkTab::Changed);
    // The filter watches for the box losing focus; see eventFilter.
    edt_twmText->installEventFilter(this);
    // A custom menu replaces the box's own, so ShowEditMenu decides when Cut and Copy are offered.
    edt_twmText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edt_twmText, &QPlainTextEdit::customContextMenuRequested, this,
            &TTextWatermarkTab::ShowEditMenu);
    connect(btn_wildcard, &QToolButton::clicked, this, &TTextWatermarkTab::ShowWildcardMenu);
    // Every action picked from the wildcard menu goes to InsertWildcard, which skips those without
    // text.
    connect(skpm_twm, &QMenu::triggered, this, &TTextWatermarkTab::InsertWildcard);
    connect(FEffectButtons, &QButtonGroup::idClicked, FEffectPages,
            &QStackedWidget::setCurrentIndex);
    connect(FPlacement, &TPlacementBox::Changed, this, &TTextWatermarkTab::Changed);
    connect(FPlacement->TileScale(), &TSliderMirror::Finished, this,
            &TTextWatermarkTab::ScaleFinished);
    // Runs last, once every control exists. The switch starts unticked, so the rest starts
    // disabled.
    EnableControls();
}

// Each toggle made here emits Changed whenever it flips; the style and alignment buttons both come
// from here.
QToolButton* TTextWatermarkTab::NewTextToggle(const char* name, const QString& text,
                                              const QString& caption) {
    QToolButton* button = NewNamedToolButton(name, caption);
    button->setText(text);
    button->setToolTip(caption);
    button->setCheckable(true);
    connect(button, &QToolButton::toggled, this, &TTextWatermarkTab::Changed);
    return button;
}

QWidget* TTextWatermarkTab::BuildFontPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pg_twmFont"));
    cbb_twmFont = new QFontComboBox(page);
    cbb_twmFont->setObjectName(QStringLiteral("cbb_twmFont"));
    cbb_twmFont->setAccessibleName(QStringLiteral("Font"));
    cbb_twmFont->lineEdit()->setAccessibleName(QStringLiteral("Font"));
    cbb_twmFont->setFontFilters(QFontComboBox::ScalableFonts);
    cbb_twmFont->setCurrentFont(QFont(DefaultFont));
    btn_twmB = NewTextToggle("btn_twmB", QStringLiteral("B"), QStringLiteral("Bold"));
    btn_twmI = NewTextToggle("btn_twmI", QStringLiteral("I"), QStringLiteral("Italic"));
    btn_twmU = NewTextToggle("btn_twmU", QStringLiteral("U"), QStringLiteral("Underline"));
    btn_twmABC = NewTextToggle("btn_twmABC", QStringLiteral("ABC"), QStringLiteral("Strikeout"));
    btn_twmFontColor = new TWatermarkColorButton(
        QStringLiteral("Font Color"), QStringLiteral("btn_twmFontColor"), Qt::black, page);
    // An exclusive group whose ids are the alignment values. Left, Center and Right must follow
    // saLeft in TStringAlign's order, or GatherTextInfo's cast and Fill's lookup will not match.
    FTextAlign = new QButtonGroup(page);
    auto* style = new QHBoxLayout;
    for (QToolButton* toggle : {btn_twmB, btn_twmI, btn_twmU, btn_twmABC})
        style->addWidget(toggle);
    style->addStretch();
    style->addWidget(btn_twmFontColor);
    auto* align = new QHBoxLayout;
    int id = saLeft;
    for (const char* name : {"Left", "Center", "Right"}) {
        QToolButton* button = NewTextToggle(("btn_textAlign" + std::string(name)).c_str(),
                                            QLatin1String(name), QStringLiteral("Align ") + name);
        button->setChecked(id == saLeft);
        FTextAlign->addButton(button, id++);
        align->addWidget(button);
    }
    align->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cbb_twmFont);
    layout->addLayout(style);
    layout->addLayout(align);
    connect(cbb_twmFont, &QFontComboBox::currentFontChanged, this, &TTextWatermarkTab::Changed);
    connect(btn_twmFontColor, &TWatermarkColorButton::ColorChanged, this,
            &TTextWatermarkTab::Changed);
    return page;
}

QWidget* TTextWatermarkTab::BuildEdgePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pg_twmEdge"));
    cb_twmEdge = new QCheckBox(QStringLiteral("Edge"), page);
    cb_twmEdge->setObjectName(QStringLiteral("cb_twmEdge"));
    cb_twmEdge->setAccessibleName(QStringLiteral("Edge"));
    // The edge starts on, while the shadow box starts off.
    cb_twmEdge->setChecked(true);
    btn_twmEdgeColor = new TWatermarkColorButton(
        QStringLiteral("Edge Color"), QStringLiteral("btn_twmEdgeColor"), Qt::white, page);
    // No parent is given; the page's layout takes it.
    FThickness = new TSliderMirror(QStringLiteral("Thickness"), QStringLiteral("twmThickness"),
                                   int(TTextInfo::EdgeThicknessRange.Min),
                                   int(TTextInfo::EdgeThicknessRange.Max),
                                   int(TTextInfo::EdgeThicknessRange.Default));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cb_twmEdge);
    layout->addWidget(btn_twmEdgeColor, 0, Qt::AlignLeft);
    layout->addWidget(FThickness);
    // The dependent controls are enabled or disabled before listeners hear of the change.
    connect(cb_twmEdge, &QCheckBox::toggled, this, [this] {
        EnableControls();
        Q_EMIT Changed();
    });
    connect(btn_twmEdgeColor, &TWatermarkColorButton::ColorChanged, this,
            &TTextWatermarkTab::Changed);
    connect(FThickness, &TSliderMirror::Changed, this, &TTextWatermarkTab::Changed);
    return page;
}

QWidget* TTextWatermarkTab::BuildShadowPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pg_twmShadow"));
    cb_twmShadow = new QCheckBox(QStringLiteral("Shadow"), page);
    cb_twmShadow->setObjectName(QStringLiteral("cb_twmShadow"));
    cb_twmShadow->setAccessibleName(QStringLiteral("Shadow"));
    btn_twmShadowColor = new TWatermarkColorButton(
        QStringLiteral("Shadow Color"), QStringLiteral("btn_twmShadowColor"), Qt::black, page);
    edt_twmShadowAngle = NewNumberBox("edt_twmShadowAngle", QStringLiteral("Angle"),
                                      TShadowInfo::AngleRange.Max, TShadowInfo::AngleRange.Default);
    edt_twmShadowAngle->setSingleStep(ShadowAngleStep);
    // With wrapping, stepping past the maximum angle goes back to 0, and stepping below 0 goes to
    // the maximum.
    edt_twmShadowAngle->setWrapping(true);
    edt_twmShadowDistance =
        NewNumberBox("edt_twmShadowDistance", QStringLiteral("Distance"),
                     TShadowInfo::DistanceRange.Max, TShadowInfo::DistanceRange.Default);
    // The bounds are scaled by BlurPerUnit like the value, so the box counts in whole fractions of
    // a unit.
    edt_twmShadowBlur = NewNumberBox("edt_twmShadowBlur", QStringLiteral("Blur"),
                                     int(TShadowInfo::BlurRange.Max * BlurPerUnit),
                                     int(TShadowInfo::BlurRange.Default * BlurPerUnit));
    FShadowOpacity =
        new TSliderMirror(QStringLiteral("Shadow Opacity"), QStringLiteral("twmShadowOpacity"),
                          TShadowInfo::OpacityRange.Min, TShadowInfo::OpacityRange.Max,
                          TShadowInfo::OpacityRange.Default);
    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("Angle"), edt_twmShadowAngle);
    numbers->addRow(QStringLiteral("Distance"), edt_twmShadowDistance);
    numbers->addRow(QStringLiteral("Blur"), edt_twmShadowBlur);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(cb_twmShadow);
    top->addWidget(btn_twmShadowColor);
    top->addStretch();
    layout->addLayout(top);
    layout->addLayout(numbers);
    layout->addWidget(FShadowOpacity);
    connect(cb_twmShadow, &QCheckBox::toggled, this, [this] {
        EnableControls();
        Q_EMIT Changed();
    });
    connect(btn_twmShadowColor, &TWatermarkColorButton::ColorChanged, this,
            &TTextWatermarkTab::Changed);
    for (QSpinBox* box : {edt_twmShadowAngle, edt_twmShadowDistance, edt_twmShadowBlur})
        connect(box, &QSpinBox::valueChanged, this, &TTextWatermarkTab::Changed);
    connect(FShadowOpacity, &TSliderMirror::Changed, this, &TTextWatermarkTab::Changed);
    return page;
}

void TTextWatermarkTab::AddSpecialSymbols() {
    // The submenu is owned by the wildcard menu, and each symbol's action carries the sign it
    // inserts.
    auto* symbols = new QMenu(QStringLiteral("Special Symbol"), skpm_twm);
    symbols->setObjectName(QStringLiteral("mni_insetSpChar"));
    for (const TSymbol& symbol : Symbols) {
        QAction* item = symbols->addAction(QString::fromUtf8(symbol.Caption));
        item->setObjectName(QLatin1String(symbol.Name));
        item->setData(QString::fromUtf8(symbol.Sign));
    }
    const QList<QAction*> items = skpm_twm->actions();
    // With SpecialSymbolPosition or fewer actions, the null position makes insertMenu append the
    // submenu at the end.
    QAction* before = items.size() > SpecialSymbolPosition ? items[SpecialSymbolPosition] : nullptr;
    skpm_twm->insertMenu(before, symbols);
}

void TTextWatermarkTab::ShowWildcardMenu() {
    // The menu opens at the button's top right corner, mapped to screen coordinates.
    skpm_twm->popup(btn_wildcard->mapToGlobal(btn_wildcard->rect().topRight()));
}

// Cut and copy only while text is selected.
void TTextWatermarkTab::ShowEditMenu(const QPoint& at) {
    // The menu lives on the stack; exec blocks until it closes, and the menu is destroyed on
    // return.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("skpm_edit"));
    const bool selected = edt_twmText->textCursor().hasSelection();
    menu.addAction(QStringLiteral("Cut(&T)"), edt_twmText, &QPlainTextEdit::cut)
        ->setEnabled(selected);
    menu.addAction(QStringLiteral("Copy(&C)"), edt_twmText, &QPlainTextEdit::copy)
        ->setEnabled(selected);
    // Paste stays enabled; whatever it brings is trimmed by the guard.
    menu.addAction(QStringLiteral("Paste(&P)"), edt_twmText, &QPlainTextEdit::paste);
    menu.exec(edt_twmText->viewport()->mapToGlobal(at));
}

// Wildcard items and symbols carry the text they insert.
void TTextWatermarkTab::InsertWildcard(QAction* item) {
    // Items with no string data insert nothing.
    const QString text = item->data().toString();
    if (!text.isEmpty())
        InsertAtCaret(*edt_twmText, text);
}

bool TTextWatermarkTab::IsOn() const {
    return cb_twmAddText->isChecked();
}

// True when any line has a character: "\n\n" splits into three empty lines and is not valid.
bool TTextWatermarkTab::IsTextValid() const {
    const QStringList lines = edt_twmText->toPlainText().split(QLatin1Char('\n'));
    return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return !l.isEmpty(); });
}

void TTextWatermarkTab::RestoreDefaultText() {
    if (IsTextValid())
        return;
    // Blocked, so neither Changed nor the guard's trimming runs for the default text.
    const QSignalBlocker quiet(edt_twmText);
    edt_twmText->setPlainText(DefaultText);
}

// The box is in the user's hands while it is the window's focus, also while a menu of the
// box or another window is in front.
bool TTextWatermarkTab::IsTextBeingEdited() const {
    return edt_twmText->window()->focusWidget() == edt_twmText;
}

// Ticking refills an empty box quietly before the controls are enabled; one Changed follows either
// way.
void TTextWatermarkTab::AddTextWatermarkClick(bool ticked) {
    if (ticked)
        RestoreDefaultText();
    EnableControls();
    Q_EMIT Changed();
}

// The pressed flags the family can show, over a face the family has.
int TTextWatermarkTab::GatherFontStyle(const QString& family) const {
    int style = 0;
    if (btn_twmB->isChecked())
        style |= fsBold;
    if (btn_twmI->isChecked())
        style |= fsItalic;
    if (btn_twmU->isChecked())
        style |= fsUnderline;
    if (btn_twmABC->isChecked())
        style |= fsStrikeout;
    // The pressed flags are handed, with the family's faces, to AvailableFontStyle, so the result
    // can hold fewer flags than were pressed.
    return AvailableFontStyle(FontFaces(ResolveFontFamily(family)), style);
}

// Not const, since gathering can rewrite an empty box with the default text.
TTextInfo TTextWatermarkTab::GatherTextInfo() {
    // An empty box being typed in stays empty; the record carries the default meanwhile.
    if (!IsTextBeingEdited())
        RestoreDefaultText();
    TTextInfo info;
    // The box's lines become the record's lines, split at each newline.
    info.Text = IsTextValid() ? edt_twmText->toPlainText().split(QLatin1Char('\n'))
                              : QStringList{DefaultText};
    info.EdgeEnable = cb_twmEdge->isChecked();
    info.EdgeThickness = static_cast<float>(FThickness->Value());
    info.EdgeColor = QColorToGPColor(Opaque(btn_twmEdgeColor->Color()));
    const QString family = cbb_twmFont->currentFont().family();
    info.FontName = family.isEmpty() ? DefaultFont : family;
    info.FontStyle = GatherFontStyle(info.FontName);
    // checkedId is -1 when no button is checked; it is raised to 0 before the cast.
    info.FontAlign = static_cast<TStringAlign>(std::max(0, FTextAlign->checkedId()));
    info.FontColor = QColorToGPColor(Opaque(btn_twmFontColor->Color()));
    info.IsPre = true;
    return info;
}

std::optional<TShadowInfo> TTextWatermarkTab::GatherShadowInfo() const {
    if (!cb_twmShadow->isChecked())
        return std::nullopt;
    TShadowInfo shadow;
    shadow.Angle = edt_twmShadowAngle->value();
    shadow.Distance = edt_twmShadowDistance->value();
    shadow.Opacity = FShadowOpacity->Value();
    // A box value v is stored as the float v / BlurPerUnit.
    shadow.Blur = static_cast<float>(edt_twmShadowBlur->value()) / BlurPerUnit;
    const QColor colour = btn_twmShadowColor->Color();
    // Only red, green and blue are taken; the shadow's strength comes from the opacity slider.
    shadow.Color = RgbToColor(colour.red(), colour.green(), colour.blue());
    return shadow;
}

// Returns nothing while the switch is off. Otherwise the placement is read first, and
// ApplyPlacement writes mode, align, scale, gap and opacity. Rotation is set here because
// ApplyPlacement leaves it alone. manualScale comes from the caller, since the size slider is not
// in TPlacement.
std::optional<TTextWatermarkInfo> TTextWatermarkTab::Gather(float manualScale) {
    if (!IsOn())
        return std::nullopt;
    const TPlacement placement = FPlacement->Values();
    TTextWatermarkInfo info;
    info.TextInfo = GatherTextInfo();
    info.Shadow = GatherShadowInfo();
    ApplyPlacement(placement, manualScale, info);
    info.Rotate = static_cast<float>(placement.Rotate);
    return info;
}

void TTextWatermarkTab::Fill(const std::optional<TTextWatermarkInfo>& info) {
    // Holding the tab's own signals keeps Changed from being emitted for anything Fill writes.
    const QSignalBlocker quiet(this);
    {
        // Blocking the switch keeps AddTextWatermarkClick from running, and EnableControls at the
        // end catches up instead. Without a record, only the switch changes and the other controls
        // keep their values.
        const QSignalBlocker quietBox(cb_twmAddText);
        cb_twmAddText->setChecked(info.has_value());
    }
    if (info) {
        const TTextInfo& text = info->TextInfo;
        const QSignalBlocker quietText(edt_twmText);
        edt_twmText->setPlainText(text.Text.join(QLatin1Char('\n')));
        // Every other child is blocked, including the placement box's and the slider mirrors'
        // inner controls, so no Changed or enabling lambda runs. The text box is left to
        // quietText, which restores its state when that block ends.
        for (QWidget* control : findChildren<QWidget*>()) {
            if (control != edt_twmText)
                control->blockSignals(true);
        }
        cbb_twmFont->setCurrentFont(QFont(text.FontName));
        btn_twmB->setChecked(text.FontStyle & fsBold);
        btn_twmI->setChecked(text.FontStyle & fsItalic);
        btn_twmU->setChecked(text.FontStyle & fsUnderline);
        btn_twmABC->setChecked(text.FontStyle & fsStrikeout);
        btn_twmFontColor->SetColor(GPColorToQColor(text.FontColor));
        // A FontAlign with no matching button leaves the current alignment pressed.
        if (QAbstractButton* align = FTextAlign->button(text.FontAlign))
            align->setChecked(true);
        cb_twmEdge->setChecked(text.EdgeEnable);
        btn_twmEdgeColor->SetColor(GPColorToQColor(text.EdgeColor));
        FThickness->SetQuietly(static_cast<int>(text.EdgeThickness));
        cb_twmShadow->setChecked(info->Shadow.has_value());
        if (info->Shadow) {
            edt_twmShadowAngle->setValue(info->Shadow->Angle);
            edt_twmShadowDistance->setValue(info->Shadow->Distance);
            // The blur is multiplied back and truncated to the box's whole steps.
            edt_twmShadowBlur->setValue(static_cast<int>(info->Shadow->Blur * BlurPerUnit));
            FShadowOpacity->SetQuietly(info->Shadow->Opacity);
            btn_twmShadowColor->SetColor(ColorToQColor(ColorToRGB(info->Shadow->Color)));
        }
        // This unblocks every child, whatever state it had before Fill.
        for (QWidget* control : findChildren<QWidget*>())
            control->blockSignals(false);
        // Starting from the current values keeps what the record does not carry for its mode: a
        // tiled record leaves the anchor and offsets as shown, and a manual one leaves the tile
        // scale and gap.
        TPlacement placement = FPlacement->Values();
        placement.Mode = info->Mode;
        if (info->Mode == wmManual) {
            placement.Align = info->Align;
        } else {
            // The tile scale is truncated to whole percent.
            placement.TileScale = static_cast<int>(info->Scale);
            placement.Gap = info->Gap;
        }
        placement.Rotate = static_cast<int>(info->Rotate);
        placement.Opacity = info->Opacity;
        FPlacement->SetValues(placement);
    }
    // Enabled states are set here because the switch and check boxes were changed with their
    // signals blocked.
    EnableControls();
}

void TTextWatermarkTab::SwitchOff() {
    // Not blocked: unticking a ticked switch runs AddTextWatermarkClick and so emits Changed,
    // while an unticked switch stays as it is with no signal.
    cb_twmAddText->setChecked(false);
}

void TTextWatermarkTab::EnableControls() {
    // Everything hangs on the switch. The edge and shadow check boxes sit inside FEffectPages and
    // are disabled with it, and their own controls also need their box ticked.
    const bool on = IsOn();
    for (QWidget* control :
         {static_cast<QWidget*>(edt_twmText), static_cast<QWidget*>(btn_wildcard),
          static_cast<QWidget*>(FPlacement), static_cast<QWidget*>(FEffectPages)})
        control->setEnabled(on);
    for (QAbstractButton* button : FEffectButtons->buttons())
        button->setEnabled(on);
    const bool edge = on && cb_twmEdge->isChecked();
    btn_twmEdgeColor->setEnabled(edge);
    FThickness->setEnabled(edge);
    const bool shadow = on && cb_twmShadow->isChecked();
    for (QWidget* control :
         {static_cast<QWidget*>(btn_twmShadowColor), static_cast<QWidget*>(edt_twmShadowAngle),
          static_cast<QWidget*>(edt_twmShadowDistance), static_cast<QWidget*>(edt_twmShadowBlur),
          static_cast<QWidget*>(FShadowOpacity)})
        control->setEnabled(shadow);
}

bool TTextWatermarkTab::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box empty brings the default back; a menu or another window in front does not.
    if (watched == edt_twmText && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            RestoreDefaultText();
    }
    // The event is never consumed; the base filter's result is returned.
    return QWidget::eventFilter(watched, event);
}
