#pragma once

#include <QWidget>

class QLabel;
class QSlider;
class QSpinBox;

// A slider with a number box that mirror each other; both carry the caption as their
// accessible name. The slider's value is the one the handlers read.
class TSliderMirror : public QWidget {
    Q_OBJECT
public:
    // The slider is named tkb_<name>, the box edt_<name>.
    TSliderMirror(const QString& caption, const QString& name, int minimum, int maximum, int value,
                  QWidget* parent = nullptr);

    int Value() const;
    // Sets both controls without a Changed signal.
    void SetQuietly(int value);
    QSlider* Slider() const { return FSlider; }
    QSpinBox* Box() const { return FBox; }

Q_SIGNALS:
    void Changed(int value);
    // The slider was let go, or the box was left: the end of one change.
    void Finished();

private:
    QLabel* FLabel;
    QSlider* FSlider;
    QSpinBox* FBox;
};
