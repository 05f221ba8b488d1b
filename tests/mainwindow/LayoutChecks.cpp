#include "LayoutChecks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace {
bool Captioned(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return !button->text().isEmpty();
    const auto* label = qobject_cast<const QLabel*>(widget);
    // A label given a minimum width of its own may be cut on purpose.
    return label && !label->text().isEmpty() && !label->wordWrap() && label->minimumWidth() == 0;
}

// A push button, or a button given a fixed size, needs room for its text only; every other
// control for all it asks for (a check box's mark, a tool button's menu arrow).
bool Clipped(const QWidget* widget) {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const bool fixed = widget->minimumSize() == widget->maximumSize();
    if (button && (fixed || qobject_cast<const QPushButton*>(widget))) {
        const QString text = QString(button->text()).remove(QLatin1Char('&'));
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, text);
        return button->width() < needed.width() + 4 || button->height() < needed.height();
    }
    const QSize needed = widget->sizeHint();
    return widget->width() < needed.width() || widget->height() < needed.height();
}

QString NameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}
} // namespace

QStringList ClippedCaptions(const QWidget* root) {
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>())
        widgets << child;
    QStringList clipped;
    for (const QWidget* widget : widgets) {
        if (widget->isVisible() && Captioned(widget) && Clipped(widget))
            clipped << NameOf(widget);
    }
    return clipped;
}
