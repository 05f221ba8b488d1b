// Drives the window's preview mode offscreen over a folder of photographs and reports how fast
// the preview follows: a cold 24-megapixel JPEG, switching to a cached image, one refresh of the
// preview at 800 x 800 as a settings slider makes it, and scrolling the strip of the whole list.
//   bench_preview FOLDER LARGE_JPEG [MAX_PEAK_MB]
// Exit code 1 when a figure misses its target.

#include "BenchWindowMeters.h"
#include "imageio/ImagingInit.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListView.h"
#include "mainwindow/MainForm.h"
#include "preview/PreviewManager.h"
#include "preview/PreviewPipeline.h"
#include "preview/ui/PreviewController.h"
#include "preview/ui/PreviewView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

namespace {
void WaitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Selects the row and returns the milliseconds until its preview has been painted.
qint64 ShowRow(TImageListView& list, TPreviewView& view, int row) {
    const qint64 before = view.Picture().cacheKey();
    QElapsedTimer clock;
    clock.start();
    list.selectRow(row);
    WaitFor([&] { return !view.Picture().isNull() && view.Picture().cacheKey() != before; });
    view.repaint();
    return clock.elapsed();
}

struct TFigure {
    const char* Name;
    double Value;
    double Target;
};

bool Report(const std::vector<TFigure>& figures) {
    bool all = true;
    for (const TFigure& f : figures) {
        const bool pass = f.Value < f.Target;
        all = all && pass;
        std::printf("%-44s %8.1f ms  (target < %.0f)  %s\n", f.Name, f.Value, f.Target,
                    pass ? "PASS" : "FAIL");
    }
    return all;
}

// One refresh of a slider drag: the preview pipeline on an 800 x 800 copy with the settings of
// that moment, then the picture the view draws.
double SliderRefreshMs() {
    const vips::VImage reduced =
        vips::VImage::gaussnoise(800, 800,
                                 vips::VImage::option()->set("mean", 128)->set("sigma", 40))
            .bandjoin({vips::VImage::gaussnoise(800, 800), vips::VImage::gaussnoise(800, 800)})
            .cast(VIPS_FORMAT_UCHAR)
            .copy_memory();
    TPreviewSettings settings;
    TBySizeInfo size;
    size.Width = 1600;
    size.Height = 1600;
    size.Rule = srCenter;
    settings.Resize = TResizeInfo{rtBySize, size, 0, 0};
    settings.Correct = TCorrectionInfo{};
    settings.Border = TBorderInfo{};
    settings.Border->ApplyBorder = true;
    constexpr int Steps = 40;
    qint64 worst = 0;
    for (int step = 0; step < Steps; ++step) {
        settings.Correct->Brightness = step * 2;
        settings.Correct->Contrast = step;
        settings.Border->Left = settings.Border->Right = step % 10;
        QElapsedTimer clock;
        clock.start();
        const TResult<TPreviewImage> image =
            RenderPreview(reduced, {4000, 4000}, settings, {900, 900});
        if (!image.ok())
            return std::numeric_limits<double>::infinity(); // a failed render fails the bench
        void* pixels = image.value().Picture.write_to_memory(nullptr);
        g_free(pixels);
        worst = std::max(worst, clock.elapsed());
    }
    return static_cast<double>(worst);
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3 || !InitImaging(argv[0])) {
        std::fprintf(stderr, "usage: bench_preview FOLDER LARGE_JPEG [MAX_PEAK_MB]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString large = QString::fromLocal8Bit(argv[2]);
    const long limit = argc > 3 ? std::atol(argv[3]) : 500;

    TMainForm form(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    form.resize(1280, 800);
    form.show();
    auto* list = form.findChild<TImageListView*>(QStringLiteral("iem"));
    auto* view = form.findChild<TPreviewView*>(QStringLiteral("ievt"));
    QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (QString& file : files)
        file = folder + QLatin1Char('/') + file;
    // Each add ends in the background; the window takes input again once it has.
    form.AddSelectedImages(files);
    WaitFor([&] { return form.menuBar()->isEnabled(); });
    // Last, far from the strip's start, so that nothing has copied it yet.
    form.AddSelectedImages({large});
    WaitFor([&] { return form.menuBar()->isEnabled(); });
    const int last = static_cast<int>(files.size());
    form.findChild<QToolButton*>(QStringLiteral("btn_preview"))->click();
    const auto settle = [&] {
        WaitFor([&] { return !form.Preview().Cache().Busy(); });
        QCoreApplication::processEvents();
    };
    settle();

    const qint64 cold = ShowRow(*list, *view, last);
    settle();
    qint64 cached = 0;
    for (int row = last - 1; row >= last - 10; --row) {
        WaitFor([&] { return form.Preview().Cache().GetPreview(files[row]).Ready; });
        cached = std::max(cached, ShowRow(*list, *view, row));
    }
    const double slider = SliderRefreshMs();

    TStallMeter stalls;
    QScrollBar* bar = list->horizontalScrollBar();
    bar->setValue(0);
    settle();
    stalls.reset();
    QElapsedTimer clock;
    clock.start();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep() / 2);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    settle();
    const qint64 scrolled = clock.elapsed();

    std::printf("images listed:                              %d\n", list->model()->rowCount());
    std::printf("strip scrolled end to end in:               %lld ms\n",
                static_cast<long long>(scrolled));
    const long peak = PeakMegabytes();
    const bool pass =
        Report({{"cold 24 MP JPEG shown", double(cold), 250},
                {"cached image shown (worst of 10)", double(cached), 50},
                {"slider refresh at 800 x 800 (worst of 40)", slider, 50},
                {"longest stall while scrolling the strip", double(stalls.longestMs()), 50}});
    std::printf("peak memory:                                %ld MB (limit %ld MB)  %s\n", peak,
                limit, peak <= limit ? "PASS" : "FAIL");
    return pass && peak <= limit ? 0 : 1;
}
