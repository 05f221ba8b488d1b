/*
 * Builds the rename group box: a preset combo box, a pattern line edit behind a toggling link
 * button, a button that pops up the wildcard menu, and a label with the output name. Edits flow
 * through the line edit: each text change refreshes the preview, switches the preset to Custom
 * once the text no longer matches the chosen preset's pattern, and emits Changed. Picking a preset
 * writes its pattern into the line edit.
 */
#include "rename/ui/RenamePanel.h"

#include "core/Utility.h"
#include "core/ui/LinkButton.h"
#include "rename/PicInfoManager.h"
#include "rename/RenamePreset.h"
#include "rename/ui/WildcardMenu.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int PreviewLength = 40;
const QString AdvancedCaption = QStringLiteral("Advanced >>");
const QString SimpleCaption = QStringLiteral("<< Simple");
} // namespace

TRenamePanel::TRenamePanel(const TKoPictureInfoManager& wildcards, QWidget* parent)
    : QGroupBox(QStringLiteral("Rename"), parent), FWildcards(wildcards) {
    setObjectName(QStringLiteral("gp_rename"));
    cbb_Preset = new QComboBox;
    cbb_Preset->setObjectName(QStringLiteral("cbb_Preset"));
    cbb_Preset->addItems({QStringLiteral("Custom"), QStringLiteral("Original Name"),
                          QStringLiteral("Original Name + Counter")});
    // Set before the signals are connected at the end of the constructor, so neither this nor the
    // initial text fires the change handlers or Changed.
    cbb_Preset->setCurrentIndex(rpOriginalName);
    llbl_renameAdvance = new TLinkButton(AdvancedCaption);
    llbl_renameAdvance->setObjectName(QStringLiteral("llbl_renameAdvance"));
    llbl_renameAdvance->setAccessibleName(AdvancedCaption);
    edt_renameText = new QLineEdit(RenamePresetPattern(rpOriginalName));
    edt_renameText->setObjectName(QStringLiteral("edt_renameText"));
    btn_renameAdvance = new QPushButton(QStringLiteral("+"));
    btn_renameAdvance->setObjectName(QStringLiteral("btn_renameAdvance"));
    btn_renameAdvance->setAccessibleName(QStringLiteral("Insert Wildcard"));
    btn_renameAdvance->setToolTip(QStringLiteral("Insert Wildcard"));
    skpm_wildcard = new QMenu(this);
    skpm_wildcard->setObjectName(QStringLiteral("skpm_wildcard"));
    BuildWildcardMenu(*skpm_wildcard, FWildcards);
    lbl_RenamePreview = new QLabel;
    lbl_RenamePreview->setObjectName(QStringLiteral("lbl_RenamePreview"));

    auto* presetLabel = new QLabel(QStringLiteral("Preset:"));
    presetLabel->setBuddy(cbb_Preset);
    cbb_Preset->setAccessibleName(presetLabel->text());
    auto* patternLabel = new QLabel(QStringLiteral("Pattern:"));
    patternLabel->setBuddy(edt_renameText);
    edt_renameText->setAccessibleName(patternLabel->text());
    gp_renameAdvance = new QWidget;
    gp_renameAdvance->setObjectName(QStringLiteral("gp_renameAdvance"));
    auto* pattern = new QHBoxLayout(gp_renameAdvance);
    pattern->setContentsMargins(0, 0, 0, 0);
    pattern->addWidget(patternLabel);
    pattern->addWidget(edt_renameText, 1);
    pattern->addWidget(btn_renameAdvance);
    auto* outputLabel = new QLabel(QStringLiteral("Output name:"));
    lbl_RenamePreview->setAccessibleName(outputLabel->text());

    auto* layout = new QVBoxLayout(this);
    auto* preset = new QHBoxLayout;
    preset->addWidget(presetLabel);
    preset->addWidget(cbb_Preset, 1);
    layout->addLayout(preset);
    layout->addWidget(llbl_renameAdvance);
    layout->addWidget(gp_renameAdvance);
    layout->addWidget(outputLabel);
    layout->addWidget(lbl_RenamePreview);
    layout->addStretch();
    gp_renameAdvance->hide();
    // Run by hand because textChanged is not yet connected; the text equals the rpOriginalName
    // pattern, so the preset stays as it is.
    UpdateRenamePreview();

    connect(cbb_Preset, &QComboBox::currentIndexChanged, this, &TRenamePanel::cbb_PresetChange);
    connect(llbl_renameAdvance, &QPushButton::clicked, this,
            &TRenamePanel::llbl_renameAdvanceClick);
    connect(edt_renameText, &QLineEdit::textChanged, this, &TRenamePanel::edt_renameTextChange);
    connect(btn_renameAdvance, &QPushButton::clicked, this, &TRenamePanel::btn_renameAdvanceClick);
    connect(skpm_wildcard, &QMenu::triggered, this, &TRenamePanel::OnPopupWlidcardMenu);
}

TRenameInfo TRenamePanel::GatherRenameInfo() const {
    // isHidden reads the explicit hide state, so the pattern counts as shown even while the whole
    // panel is off screen, where isVisible would give false.
    return {cbb_Preset->currentIndex(), edt_renameText->text(), !gp_renameAdvance->isHidden()};
}

// The preset first: choosing it writes its pattern, which the stored pattern then replaces.
void TRenamePanel::SetRenameInfo(const TRenameInfo& info) {
    cbb_Preset->setCurrentIndex(info.Index);
    // Setting the text runs edt_renameTextChange, so the preview follows and a pattern that
    // differs from the preset's switches the combo box to Custom.
    edt_renameText->setText(info.Wild);
    ShowPattern(info.IsAdvance);
}

void TRenamePanel::SetExtension(const QString& extension) {
    FExtension = extension;
    UpdateRenamePreview();
}

void TRenamePanel::FocusPattern() {
    ShowPattern(true);
    edt_renameText->setFocus();
}

void TRenamePanel::ShowPattern(bool shown) {
    llbl_renameAdvance->setText(shown ? SimpleCaption : AdvancedCaption);
    llbl_renameAdvance->setAccessibleName(llbl_renameAdvance->text());
    gp_renameAdvance->setVisible(shown);
}

void TRenamePanel::cbb_PresetChange(int entry) {
    if (entry == rpCustom)
        ShowPattern(true);
    else
        ApplyRenamePreset();
    Q_EMIT Changed();
}

void TRenamePanel::ApplyRenamePreset() {
    const QString pattern = RenamePresetPattern(cbb_Preset->currentIndex());
    if (!pattern.isEmpty())
        edt_renameText->setText(pattern);
}

void TRenamePanel::llbl_renameAdvanceClick() {
    ApplyRenamePreset();
    // A caption of AdvancedCaption means the pattern is hidden, so the click shows it, and the
    // other way round.
    ShowPattern(llbl_renameAdvance->text() == AdvancedCaption);
}

void TRenamePanel::edt_renameTextChange() {
    UpdateRenamePreview();
    Q_EMIT Changed();
}

void TRenamePanel::UpdateRenamePreview() {
    const QString pattern = edt_renameText->text();
    const QString presetPattern = RenamePresetPattern(cbb_Preset->currentIndex());
    // A preset whose pattern is empty is never switched away from; otherwise any difference, such
    // as one added character, selects Custom, which runs cbb_PresetChange, showing the pattern and
    // emitting Changed.
    if (!presetPattern.isEmpty() && pattern != presetPattern)
        cbb_Preset->setCurrentIndex(rpCustom);
    // For the pattern "holiday" and the extension "jpg" the label reads "holiday.jpg"; text longer
    // than PreviewLength (40) is shortened by ShortenText.
    lbl_RenamePreview->setText(
        ShortenText(pattern + QStringLiteral(".") + FExtension, PreviewLength, ssKeepStart));
}

void TRenamePanel::btn_renameAdvanceClick() {
    // The menu opens at the button's top-right corner, mapped to screen coordinates as popup
    // expects.
    skpm_wildcard->popup(btn_renameAdvance->mapToGlobal(btn_renameAdvance->rect().topRight()));
}

void TRenamePanel::OnPopupWlidcardMenu(const QAction* item) {
    const QString token =
        FWildcards.FindWildCardByDes(QString(item->text()).remove(QLatin1Char('&')));
    if (token.isEmpty())
        return;
    // A selection is not replaced: the token goes in before it.
    const int caret = edt_renameText->hasSelectedText() ? edt_renameText->selectionStart()
                                                        : edt_renameText->cursorPosition();
    QString text = edt_renameText->text();
    text.insert(caret, token);
    edt_renameText->setText(text);
    // The caret lands after the token: inserted at 3, a five-character token leaves it at 8.
    // setText has already run the text-change handler, so the preview and preset follow.
    edt_renameText->setCursorPosition(caret + static_cast<int>(token.size()));
    edt_renameText->setFocus();
}
