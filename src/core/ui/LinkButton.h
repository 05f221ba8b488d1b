#pragma once

#include <QPushButton>

// A button drawn as a web link: flat, underlined, in the link colour. Unlike a label's link
// it takes the focus and is pressed from the keyboard.
class TLinkButton : public QPushButton {
    Q_OBJECT
public:
    explicit TLinkButton(const QString& caption, QWidget* parent = nullptr);
};
