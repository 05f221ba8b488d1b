#pragma once

#include <QObject>

class QPlainTextEdit;

// Keeps a text box within the bounds of a watermark's text (TTextInfo's line and character
// ranges): whatever an edit would add beyond them, typed, pasted or set, is left out and the
// rest of the edit kept. Connect it before anything else that follows the box's textChanged,
// which then sees the text as kept.
class TTextLimitGuard : public QObject {
public:
    explicit TTextLimitGuard(QPlainTextEdit& box);

private:
    void Remember(int position, int added);
    void Trim();

    QPlainTextEdit& FBox;
    int FPosition = 0; // where the last edit added text
    int FAdded = 0;    // how much it added
};
