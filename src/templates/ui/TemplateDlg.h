#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TKoTemplateManager;

// "Templates", the dialog that may open when the program starts: the template thumbnails,
// "Load" for the selected one (or a double click), and "Do not show when starts".
class TTemplateDlg : public QDialog {
    Q_OBJECT
public:
    explicit TTemplateDlg(QWidget* parent = nullptr);

    // Fills the list from the store's thumbnails; false without a store.
    bool Initialize(const QString& skinName, TKoTemplateManager* templates);
    // The name of the chosen template; empty when none was chosen.
    QString Template() const { return FTemp; }
    bool DontShow() const { return FDontShow; }

private:
    void btn_OkClick();
    void iemDblClick(QListWidgetItem* item);
    void cb_showClick();

    QListWidget* iem;
    QPushButton* btn_Ok;
    QPushButton* btn_Cancel;
    QCheckBox* cb_show;
    QString FTemp;
    bool FDontShow = false;
};
