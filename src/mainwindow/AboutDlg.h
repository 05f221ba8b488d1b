#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QToolButton;
struct TProgramInfo;

// "About": name, version, rights notice, home page and support links.
class TFormAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFormAboutDlg(QWidget* parent = nullptr);

    void Initialize(const QString& skinName, const TProgramInfo& info);

private:
    QLabel* lbl_appName;
    QLabel* lbl_version;
    QLabel* lbl_copyright;
    QLabel* llbl_homepage;
    QLabel* llbl_support;
    QToolButton* img_program;
    QString FPublisherURL;
};
