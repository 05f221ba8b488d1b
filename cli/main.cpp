#include "CliOptions.h"

#include "core/Version.h"
#include "imageio/ImagingInit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

namespace {
// Without a desktop session there is no runtime folder; a private one keeps Qt quiet.
void EnsureRuntimeDir() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/runtime-%1").arg(::getuid());
    if (QDir().mkpath(dir) &&
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir));
}
} // namespace

int main(int argc, char* argv[]) {
    // Watermark text needs a GUI application; the command line never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EnsureRuntimeDir();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral(ORVELLE_TITLE));
    QGuiApplication::setApplicationVersion(QStringLiteral(ORVELLE_VERSION));
    if (!InitImaging(argv[0]))
        return ceSomeFailed;
    return RunCliOptions(QGuiApplication::arguments());
}
