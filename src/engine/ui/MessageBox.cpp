/*
 * Maps the host's icon and button enums onto QMessageBox and shows modal boxes. ShowMessageBox
 * shows one question or notice and returns its answer, while ShowMessageList shows one OK box over
 * several texts. The anonymous helpers translate in both directions, and any unmapped result falls
 * back to the answer that suits the button set.
 */
#include "engine/ui/MessageBox.h"

#include <QMessageBox>
#include <QPointer>

namespace {
constexpr int ListedInBox = 5; // more would make the box taller than a screen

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
    // Reached only for a value outside the named enumerators: the box then has no icon.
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
    // Any other result, including the 0 passed when the box is gone, gives the cautious answer: No
    // for Yes/No, otherwise the only button the set has.
    default:
        return buttons == TMsgButtons::YesNo ? TMsgAnswer::No
               : buttons == TMsgButtons::Yes ? TMsgAnswer::Yes
                                             : TMsgAnswer::Ok;
    }
}
} // namespace

TMsgAnswer ShowMessageBox(QWidget* parent, TMsgIcon icon, const QString& text,
                          TMsgButtons buttons) {
    // The parent may be deleted while the box waits (the progress window of a run that ends
    // meanwhile): the box goes with it, and the answer is the cautious one.
    QPointer<QMessageBox> box =
        new QMessageBox(BoxIcon(icon), BoxCaption(icon), text, BoxButtons(buttons), parent);
    // Plain text keeps a path or message containing angle brackets from being taken as rich text.
    box->setTextFormat(Qt::PlainText);
    if (buttons == TMsgButtons::YesNo)
        box->setEscapeButton(QMessageBox::No);
    const int button = box->exec();
    // If the parent's deletion took the box during exec, the QPointer is null, so the result is
    // replaced by 0; deleting the null pointer then does nothing.
    const TMsgAnswer answer = AnswerOf(box ? button : 0, buttons);
    delete box;
    return answer;
}

void ShowMessageList(QWidget* parent, TMsgIcon icon, const QStringList& texts) {
    const QString separator = QStringLiteral("\r\n\r\n");
    // Example: with 7 texts, the first 5 are joined by blank lines and "(2 more in the details)"
    // is appended, while the details pane holds all 7.
    QString text = texts.mid(0, ListedInBox).join(separator);
    if (texts.size() > ListedInBox)
        text +=
            separator + QStringLiteral("(%1 more in the details)").arg(texts.size() - ListedInBox);
    QMessageBox box(BoxIcon(icon), BoxCaption(icon), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    if (texts.size() > ListedInBox)
        box.setDetailedText(texts.join(QStringLiteral("\n\n")));
    box.exec();
}
