#pragma once

#include "engine/Correction.h"

#include <QGroupBox>

class QComboBox;
class QPushButton;
class QSlider;
class QSpinBox;

// The "Corrections" page: four sliders, each with a number box and a reset button, and the
// choice between the original colours and grayscale.
class TCorrectionPage : public QGroupBox {
    Q_OBJECT
public:
    explicit TCorrectionPage(QWidget* parent = nullptr);

    // The sliders as they stand, before the gatherer scales them.
    TCorrectionPanel Panel() const;
    // Moves the sliders and picks the effect, as the user would.
    void SetPanel(const TCorrectionPanel& panel);

    QSlider* tkb_brightness;
    QSlider* tkb_contrast;
    QSlider* tkb_Saturation;
    QSlider* tkb_Blur;
    QSpinBox* edt_brightness;
    QSpinBox* edt_contrast;
    QSpinBox* edt_Saturation;
    QSpinBox* edt_Blur;
    QPushButton* btn_resetBrightness;
    QPushButton* btn_resetcontrast;
    QPushButton* btn_resetSaturation;
    QPushButton* btn_ResetBlur;
    QComboBox* cbb_GrayScale;

Q_SIGNALS:
    // A setting changed: the preview and the summary follow.
    void Changed();
};
