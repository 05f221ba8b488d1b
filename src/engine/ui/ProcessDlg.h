#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QMessageBox;
class QProgressBar;
class QPushButton;

// The progress window of long work: modeless, on top, a percentage gauge and Cancel.
// A run opened as "Converting..." asks before it stops; any other run stops at once.
class TprocessDlg : public QDialog {
    Q_OBJECT
public:
    explicit TprocessDlg(QWidget* parent = nullptr);

    void InitDialog(int count, const QString& caption, const QString& skinFile);
    void ProgressBarStep(int inc);
    void SetProgressMaxValue(int maximum);
    void SetProgressValue(int value);
    bool IsCancel() const { return bCancel; }
    void SetCancelClick(bool cancel);

Q_SIGNALS:
    // The user asked (and, for a conversion, confirmed) to stop.
    void CancelRequested();

protected:
    // Escape and the title bar's close button act as Cancel.
    void reject() override;
    // A run that ends while the stop question is open takes the question away with it.
    void hideEvent(QHideEvent* event) override;

private:
    void btn_cancelClick();
    void ConfirmFinished(int button);

    QLabel* lbl_tip;
    QProgressBar* sg_progress;
    QPushButton* btn_cancel;
    QPointer<QMessageBox> FConfirm;
    int FValue = 0;
    bool bCancel = false;
    bool bConvert = false;
};
