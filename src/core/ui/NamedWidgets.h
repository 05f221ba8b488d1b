#pragma once

#include <QString>

class QLabel;
class QWidget;

// The widget or action with its object name.
template <typename T> T* Named(T* object, const QString& name) {
    object->setObjectName(name);
    return object;
}

// The control with its object name and the name screen readers say; an empty one leaves the
// naming to a caption made for it.
template <typename T> T* Named(T* control, const QString& name, const QString& accessible) {
    control->setObjectName(name);
    control->setAccessibleName(accessible);
    return control;
}

// A caption whose buddy is the box, so the box is named and reached by the caption's words.
QLabel* Caption(const QString& text, QWidget* box);
