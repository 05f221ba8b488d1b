#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "Convertion Is Completed": the count line and, unless the outputs went beside their
// sources, the offer to open the destination folder. Accepted means Yes.
class TconvertCompletedDlg : public QDialog {
    Q_OBJECT
public:
    explicit TconvertCompletedDlg(QWidget* parent = nullptr);

    void Initialize(const QString& skinName, const QString& info, bool sameFolderAsSource);
    // False when "Don't show when conversion completed" is ticked.
    bool AlwaysShow() const;

private:
    QLabel* lbl_info;
    QLabel* lbl_tip;
    QCheckBox* cb_alwysShow;
    QPushButton* btn_yes;
    QPushButton* btn_no;
};
