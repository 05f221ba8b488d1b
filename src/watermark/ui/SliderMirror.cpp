/*
 * Pairs a slider and a number box over one range and keeps them equal, with the slider as the
 * holder of the value. A box edit sets the slider; the slider's valueChanged then updates the box
 * and emits Changed, so each user change emits Changed once. Finished marks the end of a drag or
 * of typing.
 */
#include "watermark/ui/SliderMirror.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

TSliderMirror::TSliderMirror(const QString& caption, const QString& name, int minimum, int maximum,
                             int value, QWidget* parent)
    : QWidget(parent), FLabel(new QLabel(caption, this)),
      FSlider(new QSlider(Qt::Horizontal, this)), FBox(new QSpinBox(this)) {
    FSlider->setObjectName(QStringLiteral("tkb_") + name);
    FBox->setObjectName(QStringLiteral("edt_") + name);
    for (QWidget* control : {static_cast<QWidget*>(FSlider), static_cast<QWidget*>(FBox)})
        control->setAccessibleName(caption);
    FLabel->setBuddy(FBox);
    FSlider->setRange(minimum, maximum);
    FBox->setRange(minimum, maximum);
    // Both controls get the value before any connection exists, so construction emits nothing.
    FSlider->setValue(value);
    FBox->setValue(value);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FLabel);
    layout->addWidget(FSlider, 1);
    layout->addWidget(FBox);
    connect(FSlider, &QSlider::valueChanged, this, [this](int v) {
        // Blocking the box stops its valueChanged from echoing back to the slider.
        const QSignalBlocker quiet(FBox);
        FBox->setValue(v);
        Q_EMIT Changed(v);
    });
    connect(FBox, &QSpinBox::valueChanged, FSlider, &QSlider::setValue);
    connect(FSlider, &QSlider::sliderReleased, this, &TSliderMirror::Finished);
    connect(FBox, &QSpinBox::editingFinished, this, &TSliderMirror::Finished);
}

int TSliderMirror::Value() const {
    return FSlider->value();
}

// Both controls share one range, so each clamps an out-of-range value alike and they stay equal.
void TSliderMirror::SetQuietly(int value) {
    const QSignalBlocker quietSlider(FSlider);
    const QSignalBlocker quietBox(FBox);
    FSlider->setValue(value);
    FBox->setValue(value);
}
