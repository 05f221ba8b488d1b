#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Profile Already Exists": one line set by the caller, and "Rename", "Overwrite", "Cancel".
// Closing the dialog counts as "Cancel". Templates use it under their own caption.
class TsameProfileNameDlg : public QDialog {
    Q_OBJECT
public:
    enum TAnswer { saRename, saOverwrite, saCancel };

    explicit TsameProfileNameDlg(QWidget* parent = nullptr);

    void Initialize(const QString& skinName, const QString& caption, const QString& text);
    TAnswer Answer() const { return FAnswer; }

    QLabel* lbl_text;
    QPushButton* btn_rename;
    QPushButton* btn_overwrite;
    QPushButton* btn_cancel;

private:
    void Choose(TAnswer answer);

    TAnswer FAnswer = saCancel;
};
