#pragma once

#include "core/Host.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

// The report of the files an add left out: those already in the list, then those that could
// not be read, each with its type.
class TimageExistDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int FileNameWidth = 200;
    static constexpr int TypeWidth = 170;

    explicit TimageExistDlg(QWidget* parent = nullptr);

    void FillFileList(const QStringList& existing, const QList<TNotAddedImage>& invalid);

    QLabel* lbl_fileList;
    QTreeWidget* lv1;
    QPushButton* btn_ok;

private:
    void addRow(const QString& file, const QString& type);
};
