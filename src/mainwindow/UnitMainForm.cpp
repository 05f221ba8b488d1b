#include "mainwindow/UnitMainForm.h"

#include "core/UnitVersion.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral(ORVELLE_TITLE));
    resize(1024, 720);
}
