#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Save Profile": asks for a name, "Untitled" to begin with. Enter in the box is OK. Templates
// are saved through the same dialog under their own caption and label.
class TsaveProfileDlg : public QDialog {
    Q_OBJECT
public:
    explicit TsaveProfileDlg(QWidget* parent = nullptr);

    void Initialize(const QString& skinName, const QString& caption, const QString& label);
    QString Name() const;

    QLabel* lbl_name;
    QLineEdit* edt_name;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;
};
