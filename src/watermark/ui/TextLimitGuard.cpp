/*
 * Trims edits to a text box back within the watermark text's bounds. Remember records where the
 * latest document change added text and how much. Trim runs on the box's textChanged and does
 * nothing while TextSizeRefusal gives an empty result for the lines. Otherwise it cuts off the
 * part of that addition that no longer fits.
 */
#include "watermark/ui/TextLimitGuard.h"

#include "core/WatermarkInfo.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {
// Lines starts at 1 because empty text is one line; a newline counts as a line, never as a
// character.
struct TTextSize {
    qsizetype Lines = 1;
    qsizetype Characters = 0;

    // Takes one more character, unless that would pass the bounds.
    bool Take(QChar c) {
        if (c == QLatin1Char('\n')) {
            if (Lines >= TTextInfo::LineCountRange.Max)
                return false;
            ++Lines;
        } else {
            if (Characters >= TTextInfo::CharacterCountRange.Max)
                return false;
            ++Characters;
        }
        return true;
    }
};

// For "ab\ncd" there is one break, which gives 2 lines and 4 characters.
TTextSize SizeOf(QStringView text) {
    const qsizetype breaks = text.count(QLatin1Char('\n'));
    return {breaks + 1, text.size() - breaks};
}
} // namespace

TTextLimitGuard::TTextLimitGuard(QPlainTextEdit& box) : QObject(&box), FBox(box) {
    connect(box.document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { Remember(position, added); });
    connect(&box, &QPlainTextEdit::textChanged, this, &TTextLimitGuard::Trim);
}

void TTextLimitGuard::Remember(int position, int added) {
    FPosition = position;
    FAdded = added;
}

void TTextLimitGuard::Trim() {
    const QString text = FBox.toPlainText();
    if (TextSizeRefusal(text.split(QLatin1Char('\n'))).isEmpty())
        return;
    // Both ends are clamped into the current text, so a stale or oversized record can only shrink
    // the span.
    const qsizetype start = std::clamp<qsizetype>(FPosition, 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(FPosition + qsizetype(FAdded), start, text.size());
    const QStringView added = QStringView(text).mid(start, end - start);
    // What stays of the text besides the edit, then as much of the edit as fits after it.
    const TTextSize whole = SizeOf(text);
    const TTextSize edit = SizeOf(added);
    // Example: a text of 5 lines and 30 characters whose edit was "x\ny" (2 lines, 2 characters)
    // keeps 4 lines and 28 characters, and then the edit is taken back in one character at a time.
    TTextSize kept{whole.Lines - (edit.Lines - 1), whole.Characters - edit.Characters};
    qsizetype keep = 0;
    // Taking stops at the first character that does not fit, so everything after it in the edit is
    // removed as well.
    while (keep < added.size() && kept.Take(added[keep]))
        ++keep;
    QTextCursor cursor(FBox.document());
    cursor.setPosition(int(start + keep));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    // Blocking the box keeps the removal's own textChanged from running Trim again.
    const QSignalBlocker quiet(&FBox);
    cursor.removeSelectedText();
}
