/*
 * Builds the "Corrections" group: four slider rows and a grayscale choice in one grid, with any
 * edit reported through Changed. In each row the slider holds the value, the number box mirrors it
 * and the reset button moves the slider. Only the sliders and the combo box feed Changed. Panel
 * reads back exactly the state that SetPanel writes.
 */
#include "engine/ui/CorrectionPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {
// The amount a slider moves on a page-step key or a click in its groove.
constexpr int SliderPage = 10;

struct TSliderRow {
    QSlider* Slider;
    QSpinBox* Box;
    QPushButton* Reset;
};

// One slider with its number box and reset button; the box and the slider follow each other,
// and only the slider reports the change.
TSliderRow AddSliderRow(QGridLayout* grid, int row, const QString& caption, const char* slider,
                        const char* box, const char* reset) {
    auto* label = new QLabel(caption);
    // The widgets have no parent yet; adding them to the grid reparents them to the page.
    TSliderRow controls{new QSlider(Qt::Horizontal), new QSpinBox, new QPushButton};
    controls.Slider->setObjectName(QString::fromLatin1(slider));
    controls.Slider->setRange(TCorrectionInfo::SliderRange.Min, TCorrectionInfo::SliderRange.Max);
    controls.Slider->setPageStep(SliderPage);
    controls.Slider->setAccessibleName(caption);
    controls.Box->setObjectName(QString::fromLatin1(box));
    controls.Box->setRange(TCorrectionInfo::SliderRange.Min, TCorrectionInfo::SliderRange.Max);
    controls.Box->setAccessibleName(caption);
    controls.Reset->setObjectName(QString::fromLatin1(reset));
    controls.Reset->setText(QStringLiteral("Reset"));
    // For example, "Sharpen / Blur:" gives the accessible name "Reset Sharpen / Blur".
    controls.Reset->setAccessibleName(QStringLiteral("Reset ") +
                                      QString(caption).remove(QLatin1Char(':')));
    label->setBuddy(controls.Slider);
    // Each row uses two grid rows: the caption across all three columns, then slider, box and
    // button. That is why the page places rows at 0, 2, 4 and 6.
    grid->addWidget(label, row, 0, 1, 3);
    grid->addWidget(controls.Slider, row + 1, 0);
    grid->addWidget(controls.Box, row + 1, 1);
    grid->addWidget(controls.Reset, row + 1, 2);
    // The two-way link stops after one round because setValue emits valueChanged only when the
    // value changes. Both controls share one range, so neither clamps the other's value.
    QObject::connect(controls.Slider, &QSlider::valueChanged, controls.Box, &QSpinBox::setValue);
    QObject::connect(controls.Box, &QSpinBox::valueChanged, controls.Slider, &QSlider::setValue);
    // Reset moves only the slider. The box follows through the link above, and Changed fires once
    // through the slider. Using the slider as context ends the connection along with the slider.
    QObject::connect(
        controls.Reset, &QPushButton::clicked, controls.Slider,
        [slider = controls.Slider] { slider->setValue(TCorrectionInfo::SliderRange.Default); });
    return controls;
}
} // namespace

TCorrectionPage::TCorrectionPage(QWidget* parent)
    : QGroupBox(QStringLiteral("Corrections"), parent) {
    setObjectName(QStringLiteral("gp_correction"));
    auto* grid = new QGridLayout(this);
    // Column 0 takes the spare width, so the sliders stretch and the boxes and buttons keep their
    // size.
    grid->setColumnStretch(0, 1);
    const TSliderRow brightness =
        AddSliderRow(grid, 0, QStringLiteral("Brightness:"), "tkb_brightness", "edt_brightness",
                     "btn_resetBrightness");
    const TSliderRow contrast = AddSliderRow(grid, 2, QStringLiteral("Contrast:"), "tkb_contrast",
                                             "edt_contrast", "btn_resetcontrast");
    const TSliderRow saturation =
        AddSliderRow(grid, 4, QStringLiteral("Saturation:"), "tkb_Saturation", "edt_Saturation",
                     "btn_resetSaturation");
    const TSliderRow blur = AddSliderRow(grid, 6, QStringLiteral("Sharpen / Blur:"), "tkb_Blur",
                                         "edt_Blur", "btn_ResetBlur");
    tkb_brightness = brightness.Slider;
    edt_brightness = brightness.Box;
    btn_resetBrightness = brightness.Reset;
    tkb_contrast = contrast.Slider;
    edt_contrast = contrast.Box;
    btn_resetcontrast = contrast.Reset;
    tkb_Saturation = saturation.Slider;
    edt_Saturation = saturation.Box;
    btn_resetSaturation = saturation.Reset;
    tkb_Blur = blur.Slider;
    edt_Blur = blur.Box;
    btn_ResetBlur = blur.Reset;

    cbb_GrayScale = new QComboBox;
    cbb_GrayScale->setObjectName(QStringLiteral("cbb_GrayScale"));
    cbb_GrayScale->addItems({QStringLiteral("Original Photo"), QStringLiteral("Grayscale")});
    auto* effect = new QLabel(QStringLiteral("Effect:"));
    effect->setBuddy(cbb_GrayScale);
    cbb_GrayScale->setAccessibleName(effect->text());
    grid->addWidget(effect, 8, 0, 1, 3);
    grid->addWidget(cbb_GrayScale, 9, 0, 1, 3);
    // Row 10 takes the spare height, keeping the controls at the top of the group.
    grid->setRowStretch(10, 1);

    // Box edits reach Changed through their slider, so connecting the boxes as well would report
    // every edit twice.
    for (QSlider* slider : {tkb_brightness, tkb_contrast, tkb_Saturation, tkb_Blur})
        connect(slider, &QSlider::valueChanged, this, &TCorrectionPage::Changed);
    connect(cbb_GrayScale, &QComboBox::currentIndexChanged, this, &TCorrectionPage::Changed);
}

TCorrectionPanel TCorrectionPage::Panel() const {
    return {tkb_brightness->value(), tkb_contrast->value(), tkb_Saturation->value(),
            tkb_Blur->value(), cbb_GrayScale->currentIndex()};
}

// Each control emits Changed only if its value differs, so one call can emit anywhere from zero to
// five times.
void TCorrectionPage::SetPanel(const TCorrectionPanel& panel) {
    tkb_brightness->setValue(panel.Brightness);
    tkb_contrast->setValue(panel.Contrast);
    tkb_Saturation->setValue(panel.Saturation);
    tkb_Blur->setValue(panel.Blur);
    cbb_GrayScale->setCurrentIndex(panel.GrayScale);
}
