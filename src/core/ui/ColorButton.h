#pragma once

#include "core/Color.h"

#include <QPushButton>

// A button that shows a colour as a swatch beside its caption and lets the user choose
// another one.
class TColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit TColorButton(const QString& caption, TColor color = clBlack,
                          QWidget* parent = nullptr);

    TColor Color() const { return FColor; }
    // Sets the colour without asking; ColorChanged follows a real change.
    void SetColor(TColor color);

Q_SIGNALS:
    void ColorChanged(TColor color);

private:
    void ChooseColor();
    void ShowSwatch();

    TColor FColor;
};
