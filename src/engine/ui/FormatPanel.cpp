/*
 * Builds the "Format" group: a grid of checkable buttons, one per selectable format, above a stack
 * with one options page per format. A checked button is reported as FormatChosen, and ShowFormat
 * is the way back, checking the button and raising the page without signals. Option edits are
 * reported as OptionChanged. The "in one document" and "Animated Gif" boxes also enable or blank
 * the name and frame boxes and ask for renaming to be turned on or off. Values and SetValues read
 * and write all options at once.
 */
#include "engine/ui/FormatPanel.h"

#include "core/NumberText.h"
#include "core/ui/NamedWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int FormatButtonWidth = 70;
constexpr int FormatButtonHeight = 45;
constexpr int FormatButtonGap = 5; // buttons every 75 pixels across, 50 down
constexpr int FormatButtonsPerRow = 4;
// Shown in a disabled name box and as the frame box's special text, and returned by Values as the
// frame value while animation is off.
const QString NoDocumentName = QStringLiteral("None");
// Put into a name box whenever one document is turned on.
const QString NewDocumentName = QStringLiteral("Untitled");

// The index is set after the items are added and before any connection exists, so the initial
// choice is not reported.
QComboBox* NewList(const char* name, const QStringList& items, int selected) {
    auto* list = Named(new QComboBox, name);
    list->addItems(items);
    list->setCurrentIndex(selected);
    return list;
}

// The frame box reads "None" while animation is off: one step below its range shows it.
void SetFrameNone(QSpinBox* box, bool none) {
    // QSpinBox shows the special text only at its minimum, so the minimum is lowered one step to
    // Min - 1 and the value put there. Turning "None" off restores Min and sets the value to
    // Default, not to the delay shown before.
    box->setSpecialValueText(none ? NoDocumentName : QString());
    constexpr TRange<int> range = TFormatPanelValues::GifFrameRange;
    box->setMinimum(none ? range.Min - 1 : range.Min);
    box->setValue(none ? range.Min - 1 : range.Default);
}
} // namespace

TFormatPanel::TFormatPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Format"), parent), FFormatGroup(new QButtonGroup(this)),
      pgcl_PagCtl(Named(new QStackedWidget, "pgcl_PagCtl")) {
    setObjectName(QStringLiteral("gp_format"));
    InitControls();
    InitFormatOptions();
    // Connected after InitFormatOptions, so the names it puts into the boxes are not reported.
    for (QLineEdit* box : {edt_pdfName, edt_tiffName, edt_gifName})
        connect(box, &QLineEdit::textChanged, this, &TFormatPanel::DocumentNameChanged);
}

void TFormatPanel::InitControls() {
    auto* buttons = new QGridLayout;
    buttons->setSpacing(FormatButtonGap);
    // Button ids are the format numbers, which FormatButtonToggled passes on as a TImageFormat.
    FFormatGroup->setExclusive(true);
    for (int i = 0; i < SelectableFormatCount; ++i) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("To") + GetFormatCaption(i));
        button->setText(QStringLiteral("To ") + GetFormatCaption(i));
        button->setCheckable(true);
        button->setFixedSize(FormatButtonWidth, FormatButtonHeight);
        button->setChecked(i == ifJpg);
        FFormatGroup->addButton(button, i);
        // Four buttons to a row: format i sits at row i / 4, column i % 4, so format 5 is at row
        // 1, column 1.
        buttons->addWidget(button, i / FormatButtonsPerRow, i % FormatButtonsPerRow);
        FFormatButtons[i] = button;
    }
    // Toggled rather than clicked: the accessibility bus ticks a button without clicking it.
    connect(FFormatGroup, &QButtonGroup::idToggled, this, &TFormatPanel::FormatButtonToggled);

    // ShowFormat raises pages by widget, not by index, so the order of the stack is not tied to
    // the format numbers.
    for (QWidget* page : {BuildJpgPage(), BuildPngPage(), BuildPdfPage(), BuildTgaPage(),
                          BuildTiffPage(), BuildGifPage(), BuildOtherPage()})
        pgcl_PagCtl->addWidget(page);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addSpacing(8);
    layout->addWidget(pgcl_PagCtl);
    layout->addStretch();
}

QWidget* TFormatPanel::BuildJpgPage() {
    pg_Jpg = Named(new QWidget, "pg_Jpg");
    sksl_JpgQuality = Named(new QSlider(Qt::Horizontal), "sksl_JpgQuality");
    // The slider and box share one range and default, so either can take the other's value.
    constexpr TRange<int> range = TJpgFormatInfo::QualityRange;
    sksl_JpgQuality->setRange(range.Min, range.Max);
    sksl_JpgQuality->setValue(range.Default);
    edt_jpgQuality = Named(new QSpinBox, "edt_jpgQuality");
    edt_jpgQuality->setRange(range.Min, range.Max);
    edt_jpgQuality->setValue(range.Default);
    for (QWidget* control :
         {static_cast<QWidget*>(sksl_JpgQuality), static_cast<QWidget*>(edt_jpgQuality)})
        control->setAccessibleName(QStringLiteral("Quality"));
    // Each control has its own handler, which updates the other control with signals blocked, so
    // one edit emits OptionChanged once. Values reads the slider.
    connect(sksl_JpgQuality, &QSlider::valueChanged, this, [this] { JpgQualityChange(true); });
    connect(edt_jpgQuality, &QSpinBox::valueChanged, this, [this] { JpgQualityChange(false); });

    auto* quality = new QHBoxLayout;
    quality->addWidget(sksl_JpgQuality, 1);
    quality->addWidget(edt_jpgQuality);
    auto* layout = new QFormLayout(pg_Jpg);
    layout->addRow(QStringLiteral("Quality:"), quality);
    return pg_Jpg;
}

QWidget* TFormatPanel::BuildPngPage() {
    pg_Png = Named(new QWidget, "pg_Png");
    cb_pngInterlaced = Named(new QCheckBox(QStringLiteral("Interlaced")), "cb_pngInterlaced");
    connect(cb_pngInterlaced, &QCheckBox::toggled, this, &TFormatPanel::OptionChanged);
    auto* layout = new QFormLayout(pg_Png);
    layout->addRow(cb_pngInterlaced);
    return pg_Png;
}

QWidget* TFormatPanel::BuildPdfPage() {
    pg_Pdf = Named(new QWidget, "pg_Pdf");
    // The default index comes from a default-constructed TFormatPanelValues, as on the TGA and
    // TIFF pages.
    cbb_pdfPageSize =
        NewList("cbb_pdfPageSize", PdfPageSizeCaptions(), TFormatPanelValues{}.PdfPageSizeIndex);
    cb_pdfInOne = Named(new QCheckBox(QStringLiteral("In one document")), "cb_pdfInOne");
    lbl_pdfName = Named(new QLabel(QStringLiteral("File Name:")), "lbl_pdfName");
    edt_pdfName = Named(new QLineEdit, "edt_pdfName");
    lbl_pdfName->setBuddy(edt_pdfName);
    connect(cbb_pdfPageSize, &QComboBox::currentIndexChanged, this, &TFormatPanel::OptionChanged);
    // The toggle goes through PdfInOneClick rather than straight to OptionChanged because it also
    // sets the name box.
    connect(cb_pdfInOne, &QCheckBox::toggled, this, &TFormatPanel::PdfInOneClick);

    auto* layout = new QFormLayout(pg_Pdf);
    layout->addRow(QStringLiteral("Page Size:"), cbb_pdfPageSize);
    layout->addRow(cb_pdfInOne);
    layout->addRow(lbl_pdfName, edt_pdfName);
    return pg_Pdf;
}

QWidget* TFormatPanel::BuildTgaPage() {
    pg_Tga = Named(new QWidget, "pg_Tga");
    cbb_tgaCompression = NewList("cbb_tgaCompression", TgaCompressionCaptions(),
                                 TFormatPanelValues{}.TgaCompressionIndex);
    connect(cbb_tgaCompression, &QComboBox::currentIndexChanged, this,
            &TFormatPanel::OptionChanged);
    auto* layout = new QFormLayout(pg_Tga);
    layout->addRow(QStringLiteral("Compression:"), cbb_tgaCompression);
    return pg_Tga;
}

QWidget* TFormatPanel::BuildTiffPage() {
    pg_Tiff = Named(new QWidget, "pg_Tiff");
    cbb_compressionTiff = NewList("cbb_compressionTiff", TiffCompressionCaptions(),
                                  TFormatPanelValues{}.TiffCompressionIndex);
    cb_tiffInOne = Named(new QCheckBox(QStringLiteral("In one document")), "cb_tiffInOne");
    lbl_tiffName = Named(new QLabel(QStringLiteral("File Name:")), "lbl_tiffName");
    edt_tiffName = Named(new QLineEdit, "edt_tiffName");
    lbl_tiffName->setBuddy(edt_tiffName);
    connect(cbb_compressionTiff, &QComboBox::currentIndexChanged, this,
            &TFormatPanel::OptionChanged);
    connect(cb_tiffInOne, &QCheckBox::toggled, this, &TFormatPanel::TiffInOneClick);

    auto* layout = new QFormLayout(pg_Tiff);
    layout->addRow(QStringLiteral("Compression:"), cbb_compressionTiff);
    layout->addRow(cb_tiffInOne);
    layout->addRow(lbl_tiffName, edt_tiffName);
    return pg_Tiff;
}

QWidget* TFormatPanel::BuildGifPage() {
    pg_Gif = Named(new QWidget, "pg_Gif");
    cb_gifInterlaced = Named(new QCheckBox(QStringLiteral("Interlaced")), "cb_gifInterlaced");
    cb_animatedGif = Named(new QCheckBox(QStringLiteral("Animated Gif")), "cb_animatedGif");
    lbl_gifName = Named(new QLabel(QStringLiteral("File Name:")), "lbl_gifName");
    edt_gifName = Named(new QLineEdit, "edt_gifName");
    lbl_gifName->setBuddy(edt_gifName);
    lbl_gifFrame = Named(new QLabel(QStringLiteral("Frame:")), "lbl_gifFrame");
    edt_GifFrame = Named(new QSpinBox, "edt_GifFrame");
    lbl_gifFrame->setBuddy(edt_GifFrame);
    // Only the maximum is set here. The minimum and value come from SetFrameNone, which
    // InitFormatOptions calls first.
    edt_GifFrame->setMaximum(TFormatPanelValues::GifFrameRange.Max);
    lbl_gifMs = Named(new QLabel(QStringLiteral("ms")), "lbl_gifMs");
    connect(cb_gifInterlaced, &QCheckBox::toggled, this, &TFormatPanel::OptionChanged);
    connect(cb_animatedGif, &QCheckBox::toggled, this, &TFormatPanel::GifAnimatedClick);
    connect(edt_GifFrame, &QSpinBox::valueChanged, this, &TFormatPanel::OptionChanged);

    auto* frame = new QHBoxLayout;
    frame->addWidget(edt_GifFrame, 1);
    frame->addWidget(lbl_gifMs);
    auto* layout = new QFormLayout(pg_Gif);
    layout->addRow(cb_gifInterlaced);
    layout->addRow(cb_animatedGif);
    layout->addRow(lbl_gifName, edt_gifName);
    layout->addRow(lbl_gifFrame, frame);
    return pg_Gif;
}

QWidget* TFormatPanel::BuildOtherPage() {
    pg_Other = Named(new QWidget, "pg_Other");
    return pg_Other;
}

void TFormatPanel::InitFormatOptions() {
    // Blocks only the panel's own signals. The three handlers set the name and frame boxes for the
    // unchecked boxes without emitting OptionChanged or RenameEnabledRequested during
    // construction.
    const QSignalBlocker blocker(this);
    PdfInOneClick();
    TiffInOneClick();
    GifAnimatedClick();
}

QAbstractButton* TFormatPanel::FormatButton(TImageFormat format) const {
    // Null for a format without a button; ShowFormat checks for this.
    return format < SelectableFormatCount ? FFormatButtons[format] : nullptr;
}

void TFormatPanel::ShowFormat(TImageFormat format) {
    if (QAbstractButton* button = FormatButton(format)) {
        // With the group's signals blocked, checking the button emits no idToggled, so no
        // FormatChosen comes back. The exclusive group unchecks the previous button as well.
        const QSignalBlocker blocker(FFormatGroup);
        button->setChecked(true);
    }
    // Formats without a page of their own show the empty page, including those above the
    // selectable count.
    QWidget* page = pg_Other;
    switch (format) {
    case ifJpg:
        page = pg_Jpg;
        break;
    case ifPng:
        page = pg_Png;
        break;
    case ifPdf:
        page = pg_Pdf;
        break;
    case ifTga:
        page = pg_Tga;
        break;
    case ifTiff:
        page = pg_Tiff;
        break;
    case ifGif:
        page = pg_Gif;
        break;
    default:
        break;
    }
    pgcl_PagCtl->setCurrentWidget(page);
}

TFormatPanelValues TFormatPanel::Values() const {
    TFormatPanelValues values;
    values.JpgQuality = sksl_JpgQuality->value();
    values.PngInterlaced = cb_pngInterlaced->isChecked();
    values.PdfPageSizeIndex = cbb_pdfPageSize->currentIndex();
    values.PdfInOne = cb_pdfInOne->isChecked();
    values.TgaCompressionIndex = cbb_tgaCompression->currentIndex();
    values.TiffCompressionIndex = cbb_compressionTiff->currentIndex();
    values.TiffInOne = cb_tiffInOne->isChecked();
    // A value below the range is the "None" step and is returned as that text; any other value is
    // the delay as a number in text.
    values.GifFrame = edt_GifFrame->value() < TFormatPanelValues::GifFrameRange.Min
                          ? NoDocumentName
                          : QString::number(edt_GifFrame->value());
    values.GifAnimated = cb_animatedGif->isChecked();
    values.GifInterlaced = cb_gifInterlaced->isChecked();
    return values;
}

QString TFormatPanel::DocumentName(TImageFormat format) const {
    // Only PDF, TIFF and GIF can write one named document; every other format gets an empty name.
    switch (format) {
    case ifPdf:
        return edt_pdfName->text();
    case ifTiff:
        return edt_tiffName->text();
    case ifGif:
        return edt_gifName->text();
    default:
        return QString();
    }
}

void TFormatPanel::FormatButtonToggled(int format, bool checked) {
    // The exclusive group toggles the old button off and the new one on, and only the one turned
    // on is reported.
    if (checked)
        Q_EMIT FormatChosen(static_cast<TImageFormat>(format));
}

void TFormatPanel::SetValues(const TFormatPanelValues& values) {
    // Only the slider is set; the number box follows through JpgQualityChange.
    sksl_JpgQuality->setValue(values.JpgQuality);
    cb_pngInterlaced->setChecked(values.PngInterlaced);
    // The in-one and animated boxes run their handlers only when their state changes, and those
    // handlers reset the name boxes to "Untitled" or "None". Document names are not part of the
    // values.
    cb_pdfInOne->setChecked(values.PdfInOne);
    cbb_pdfPageSize->setCurrentIndex(values.PdfPageSizeIndex);
    cbb_tgaCompression->setCurrentIndex(values.TgaCompressionIndex);
    cbb_compressionTiff->setCurrentIndex(values.TiffCompressionIndex);
    cb_tiffInOne->setChecked(values.TiffInOne);
    cb_gifInterlaced->setChecked(values.GifInterlaced);
    // Animation is set before the delay because its handler resets the frame box. The delay is
    // applied only when animation is on and the text parses as a whole number, so "None" leaves
    // the box as the handler set it.
    cb_animatedGif->setChecked(values.GifAnimated);
    if (const std::optional<int> delay = ParseInteger(values.GifFrame); delay && values.GifAnimated)
        edt_GifFrame->setValue(*delay);
}

void TFormatPanel::JpgQualityChange(bool fromSlider) {
    if (fromSlider) {
        // Blocked so the other control's valueChanged does not call back in and emit OptionChanged
        // a second time.
        const QSignalBlocker blocker(edt_jpgQuality);
        edt_jpgQuality->setValue(sksl_JpgQuality->value());
    } else {
        const QSignalBlocker blocker(sksl_JpgQuality);
        sksl_JpgQuality->setValue(edt_jpgQuality->value());
    }
    Q_EMIT OptionChanged();
}

void TFormatPanel::SetDocumentName(QLabel* label, QLineEdit* box, bool inOne) {
    label->setEnabled(inOne);
    box->setEnabled(inOne);
    // Any name the user typed is replaced on every toggle: "Untitled" when turned on, "None" when
    // turned off.
    box->setText(inOne ? NewDocumentName : NoDocumentName);
    // Renaming is requested only while the files are written separately.
    Q_EMIT RenameEnabledRequested(!inOne);
}

void TFormatPanel::PdfInOneClick() {
    SetDocumentName(lbl_pdfName, edt_pdfName, cb_pdfInOne->isChecked());
    Q_EMIT OptionChanged();
}

void TFormatPanel::TiffInOneClick() {
    SetDocumentName(lbl_tiffName, edt_tiffName, cb_tiffInOne->isChecked());
    Q_EMIT OptionChanged();
}

void TFormatPanel::GifAnimatedClick() {
    const bool animated = cb_animatedGif->isChecked();
    // The frame label, its unit and the frame box are enabled together with animation.
    for (QWidget* control : {static_cast<QWidget*>(lbl_gifFrame), static_cast<QWidget*>(lbl_gifMs),
                             static_cast<QWidget*>(edt_GifFrame)})
        control->setEnabled(animated);
    // The frame box goes to "None" or back to its default before the name box is set and
    // OptionChanged is emitted.
    SetFrameNone(edt_GifFrame, !animated);
    SetDocumentName(lbl_gifName, edt_gifName, animated);
    Q_EMIT OptionChanged();
}
