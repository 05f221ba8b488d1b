#pragma once

#include <QAbstractButton>

// The Convert picture: normal, hover and pressed images; a press released over it starts
// the conversion. A button to the keyboard and to screen readers, with the caption "Convert".
class TConvertPicture : public QAbstractButton {
    Q_OBJECT
public:
    enum TPictureState { psNormal = 0, psHover = 1, psPressed = 2 };

    explicit TConvertPicture(QWidget* parent = nullptr);
    TPictureState State() const { return FState; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetState(TPictureState state);

    TPictureState FState = psNormal;
};
