#pragma once

#include <QColor>
#include <QToolButton>

// A button showing a colour; a click opens the desktop's colour dialog.
class TColorButton : public QToolButton {
    Q_OBJECT
public:
    TColorButton(const QString& caption, const QString& name, QColor color,
                 QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    // Without a ColorChanged signal.
    void SetColor(QColor color);

Q_SIGNALS:
    void ColorChanged(QColor color);

private:
    void ChooseColor();

    QColor FColor;
};
