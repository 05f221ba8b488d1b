#pragma once

#include "core/Host.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// "File Already Exists": Rename, Overwrite, Skip or Cancel for a clashing output path.
class TSameNameMsgDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSameNameMsgDlg(QWidget* parent = nullptr);

    void Initialize(const QString& skinFile, const QString& tip, bool showApplyToAll);
    void SetFileName(const QString& path);
    bool GetApplyToALL() const;
    // The answer of the button that closed the dialog; Cancel when it was closed otherwise.
    TSameNameAnswer Answer() const;

private:
    QPushButton* AddButton(const char* name, const QString& caption, int result);

    QLabel* lbl_tip;
    QLabel* lbl_fileName;
    QCheckBox* cb_applytoall;
    QPushButton* btn_Rename;
    QPushButton* btn_Overwrite;
    QPushButton* btn_Skip;
    QPushButton* btn_Cancel;
};
