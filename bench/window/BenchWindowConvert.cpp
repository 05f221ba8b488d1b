// Converts a batch of 24-megapixel JPEGs through the window (offscreen) and reports how the
// window answers meanwhile: the longest time its event loop went without running (it repaints
// and moves the progress in that loop), and the progress values it showed.
//   bench_window_convert LARGE_JPEG [COPIES] [MAX_STALL_MS]
// Exit code 1 when a figure misses its target.

#include "BenchWindowMeters.h"
#include "imageio/ImagingInit.h"
#include "mainwindow/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace {
QStringList Copies(const QString& large, const QString& folder, int copies) {
    QStringList files;
    for (int i = 0; i < copies; ++i) {
        files << folder + QStringLiteral("/photo-%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        QFile::copy(large, files.back());
    }
    return files;
}

// The progress values the progress window showed, read at every turn of the event loop.
QSet<int> Run(TMainForm& form, TStallMeter& stalls, qint64& elapsedMs) {
    QSet<int> shown;
    QElapsedTimer clock;
    clock.start();
    stalls.reset();
    form.ConvertClick();
    while (form.Converting()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (const QProgressBar* bar :
             form.findChildren<QProgressBar*>(QStringLiteral("sg_progress")))
            shown << bar->value();
    }
    elapsedMs = clock.elapsed();
    return shown;
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2 || !InitImaging(argv[0])) {
        std::fprintf(stderr, "usage: bench_window_convert LARGE_JPEG [COPIES] [MAX_STALL_MS]\n");
        return 2;
    }
    const QString large = QString::fromLocal8Bit(argv[1]);
    const int copies = argc > 2 ? std::atoi(argv[2]) : 8;
    const qint64 maxStall = argc > 3 ? std::atol(argv[3]) : 100;
    QTemporaryDir work;
    QDir().mkpath(work.path() + QStringLiteral("/in"));
    QDir().mkpath(work.path() + QStringLiteral("/out"));
    const QStringList files = Copies(large, work.path() + QStringLiteral("/in"), copies);

    TMainForm form(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    form.resize(1280, 800);
    form.show();
    // No completion dialog: the run ends the measurement.
    auto* always =
        form.findChild<QAction*>(QStringLiteral("mni_Alwaysshowdialogwhenconvertioniscompleted"));
    if (always->isChecked())
        always->trigger();
    form.AddSelectedImages(files);
    // The add ends in the background; the window takes input again once it has.
    while (!form.menuBar()->isEnabled())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    form.findChild<QComboBox*>(QStringLiteral("Edit_Dir"))
        ->setEditText(work.path() + QStringLiteral("/out"));

    TStallMeter stalls;
    qint64 elapsed = 0;
    const QSet<int> shown = Run(form, stalls, elapsed);
    const int written =
        static_cast<int>(QDir(work.path() + QStringLiteral("/out")).entryList(QDir::Files).size());
    const bool stallPass = stalls.longestMs() < maxStall;
    const bool progressPass = shown.size() >= copies;
    std::printf("%d x 24 MP converted in %lld ms, %d written\n", copies, elapsed, written);
    std::printf("%-44s %8lld ms  (target < %lld)  %s\n", "longest stall of the event loop",
                stalls.longestMs(), maxStall, stallPass ? "PASS" : "FAIL");
    std::printf("%-44s %8lld     (target >= %d)  %s\n", "progress values shown",
                static_cast<long long>(shown.size()), copies, progressPass ? "PASS" : "FAIL");
    std::printf("%-44s %8ld MB\n", "peak memory", PeakMegabytes());
    return stallPass && progressPass && written == copies ? 0 : 1;
}
