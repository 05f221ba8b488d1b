#pragma once

#include <QLabel>

// A one-line label that, when its text is wider than the label, shows it cut in the middle
// ("start…end") and the whole text as its tool tip. text() stays the whole text.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* parent = nullptr);

    // The text as it is drawn now.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
