#pragma once

#include <QObject>

// Carries the window's two common events to whichever page listens, so that no page needs to
// know which other pages follow the selection or the settings.
class TWindowHub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Another picture (or none) is selected in the list.
    void SelectionChanged();
    // A page changed a setting of the output: the summary, the output line and the preview follow.
    void SettingsChanged();
};
