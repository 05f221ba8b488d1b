// Writes the program's emblem as the icon theme's PNG files:
//   orvelle-icons <folder> <side>...  ->  <folder>/hicolor/<side>x<side>/apps/orvelle.png
#include "mainwindow/ProgramEmblem.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    // The folder plus at least one side are required; exit code 2 marks a usage error, 1 a failed
    // write.
    if (arguments.size() < 3) {
        std::fputs("usage: orvelle-icons FOLDER SIDE...\n", stderr);
        return 2;
    }
    for (const QString& text : arguments.mid(2)) {
        // Text that is not a whole number gives 0, which the check below rejects; "48" gives
        // FOLDER/hicolor/48x48/apps.
        const int side = text.toInt();
        const QString folder = arguments[1] + QStringLiteral("/hicolor/%1x%1/apps").arg(side);
        // Stops at the first side that fails; icons already written for earlier sides stay on
        // disk.
        if (side <= 0 || !QDir().mkpath(folder) ||
            !ProgramEmblem(side).save(folder + QStringLiteral("/orvelle.png"))) {
            std::fprintf(stderr, "orvelle-icons: cannot write the %s icon\n", qPrintable(text));
            return 1;
        }
    }
    return 0;
}
