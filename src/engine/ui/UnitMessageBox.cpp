/*
 * Maps the program's own icon and button choices onto a QMessageBox, runs it modally and turns the
 * standard button it returns back into a TMsgAnswer. The three helpers above ShowMessageBox are
 * plain lookups; it builds the box from them and hands the exec result to AnswerOf.
 */
#include "engine/ui/UnitMessageBox.h"

#include <QMessageBox>

namespace {
QMessageBox::Icon BoxIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the four listed icons, such as a cast integer; the box then
    // shows no icon.
    return QMessageBox::NoIcon;
}

QString BoxCaption(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Error:
        return QStringLiteral("Error");
    case TMsgIcon::Warning:
        return QStringLiteral("Warning");
    case TMsgIcon::Information:
        return QStringLiteral("Information");
    case TMsgIcon::Question:
        return QStringLiteral("Confirm");
    }
    return QString();
}

QMessageBox::StandardButtons BoxButtons(TMsgButtons buttons) {
    switch (buttons) {
    case TMsgButtons::Ok:
        return QMessageBox::Ok;
    case TMsgButtons::Yes:
        return QMessageBox::Yes;
    case TMsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    }
    return QMessageBox::Ok;
}

TMsgAnswer AnswerOf(int button, TMsgButtons buttons) {
    switch (button) {
    case QMessageBox::Yes:
        return TMsgAnswer::Yes;
    case QMessageBox::No:
        return TMsgAnswer::No;
    case QMessageBox::Ok:
        return TMsgAnswer::Ok;
    // Any other value returned by exec falls back by button set: No for Yes/No, Yes for a Yes-only
    // box, Ok otherwise.
    default:
        return buttons == TMsgButtons::YesNo ? TMsgAnswer::No
               : buttons == TMsgButtons::Yes ? TMsgAnswer::Yes
                                             : TMsgAnswer::Ok;
    }
}
} // namespace

TMsgAnswer ShowMessageBox(QWidget* parent, TMsgIcon icon, const QString& text,
                          TMsgButtons buttons) {
    QMessageBox box(BoxIcon(icon), BoxCaption(icon), text, BoxButtons(buttons), parent);
    // Plain text keeps characters in the text, such as those in file names, from being read as
    // rich-text markup.
    box.setTextFormat(Qt::PlainText);
    // Escape and the window's close button then give No, so that closing a Yes/No box never counts
    // as Yes.
    if (buttons == TMsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    return AnswerOf(box.exec(), buttons);
}
