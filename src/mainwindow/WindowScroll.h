#pragma once

#include <QScrollArea>

// Holds the window's panels. It asks for their whole minimum, so a window manager keeps the
// window at a size where every caption shows; when the window is made smaller all the same
// (a desktop that ignores minimum sizes), the panels scroll instead of overlapping.
class TWindowScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit TWindowScroll(QWidget* panels, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};
