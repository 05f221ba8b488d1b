/*
 * Puts the panels into a frameless, resizable scroll area and passes on the panels' own size
 * hints.
 */
#include "mainwindow/WindowScroll.h"

TWindowScroll::TWindowScroll(QWidget* panels, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("sb_main"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(panels);
}

QSize TWindowScroll::minimumSizeHint() const {
    return widget()->minimumSizeHint();
}

QSize TWindowScroll::sizeHint() const {
    return widget()->sizeHint();
}
