#include "core/UnitVersion.h"
#include "imageio/UnitImagingInit.h"
#include "mainwindow/UnitMainForm.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(ORVELLE_TITLE));
    QApplication::setApplicationVersion(QStringLiteral(ORVELLE_VERSION));
    if (!InitImaging(argv[0]))
        return 1;
    TMainForm form;
    if (form.Terminated())
        return 1;
    form.show();
    return QApplication::exec();
}
