#pragma once

#include <QStringList>
#include <QToolBar>

class QComboBox;
class QPushButton;

// The profile bar: the selector with "Custom" first and the stored profiles after it, "Save
// Profile" and "Delete Profile". The window decides what choosing and the buttons do.
class TProfileBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int CustomItem = 0;

    explicit TProfileBar(QWidget* parent = nullptr);

    // "Custom" followed by the names; nothing is selected afterwards.
    void SetNames(const QStringList& names);
    // The item whose text equals the name without regard to case; -1 when none.
    int IndexOfName(const QString& name) const;

    QComboBox* cbb_proFileList;
    QPushButton* btn_saveProfile;
    QPushButton* btn_deleteProfile;
};
