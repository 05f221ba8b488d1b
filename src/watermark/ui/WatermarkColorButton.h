#pragma once

#include <QColor>
#include <QToolButton>

// A button showing a watermark's colour; a click opens the desktop's colour dialog.
class TWatermarkColorButton : public QToolButton {
    Q_OBJECT
public:
    TWatermarkColorButton(const QString& caption, const QString& name, QColor color,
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
