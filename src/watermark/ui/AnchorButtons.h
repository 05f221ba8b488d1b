#pragma once

#include "core/WatermarkInfo.h"

#include <QWidget>

class QButtonGroup;

// Nine grouped toggles, one per anchor, in the anchors' order row by row; exactly one is down.
class TAnchorButtons : public QWidget {
    Q_OBJECT
public:
    // Buttons are named btn_<prefix>TopLeft .. btn_<prefix>BottomRight.
    explicit TAnchorButtons(const QString& prefix, QWidget* parent = nullptr);

    TAlignMode Align() const;
    // Presses the anchor's button without a Clicked signal.
    void SetAlign(TAlignMode mode);

Q_SIGNALS:
    void Clicked(TAlignMode mode);

private:
    QButtonGroup* FGroup;
};
