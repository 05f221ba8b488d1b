#include "CommandLinePaths.h"
#include "core/Version.h"
#include "imageio/ImagingInit.h"
#include "mainwindow/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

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
    // Pictures given on the command line go in as a drop does, once the window is up.
    const QStringList paths =
        CommandLinePaths(QApplication::arguments().mid(1), QDir::currentPath());
    if (!paths.isEmpty())
        QTimer::singleShot(0, &form, [&form, paths] { form.ViewWndProc(paths); });
    return QApplication::exec();
}
