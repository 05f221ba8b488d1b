// Adds a folder to the thumbnail list the way the window does (offscreen) and reports how soon
// the first thumbnails show, how long the event loop was ever kept waiting, and peak memory.
//   bench_imagelist FOLDER [MAX_PEAK_MB]
// Exit code 1 when peak memory passes the limit (default 500 MB).

#include "BenchWindowMeters.h"
#include "core/Host.h"
#include "imageio/ImagingInit.h"
#include "imagelist/ImageListManager.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {
// Answers nothing and shows nothing; the bench only watches the list.
class TQuietHost : public IKoHost {
public:
    // Every question is answered Ok and the same-name reply is the default one, so adding never
    // waits on a person.
    TMsgAnswer ask(TMsgIcon, const QString&, TMsgButtons) override { return TMsgAnswer::Ok; }
    TSameNameReply askSameName(const QString&, const QString&, bool) override { return {}; }
    void progressStart(int, const QString&) override {}
    void progressStep(int) override {}
    void progressSetMaximum(int) override {}
    void progressSetValue(int) override {}
    void progressFinish() override {}
    // Reports no cancellation, so nothing stops the add from here.
    bool isCancelled() const override { return false; }
    // Rejected files are only counted on stdout, so the bench output shows how many were left out.
    void reportImagesNotAdded(const QStringList& existing,
                              const QList<TNotAddedImage>& invalid) override {
        std::printf("not added: %lld existing, %lld invalid\n",
                    static_cast<long long>(existing.size()),
                    static_cast<long long>(invalid.size()));
    }
};

// Keeps the rows whose item rectangle overlaps the viewport; it checks every row, so its cost
// grows with the list length.
QList<int> VisibleRows(const TImageListView& view, const TImageListModel& model) {
    QList<int> rows;
    for (int row = 0; row < model.count(); ++row) {
        if (view.viewport()->rect().intersects(view.visualRect(model.index(row, 0))))
            rows << row;
    }
    return rows;
}

// A row counts as drawn once its thumbnail state is anything other than tsLoading.
bool Drawn(const TImageListModel& model, int row) {
    return model.data(model.index(row, 0), TImageListModel::ThumbnailStateRole).toInt() !=
           TImageListModel::tsLoading;
}

// An empty row list counts as not drawn, so the wait goes on until at least one visible row exists
// and is drawn.
bool AllDrawn(const TImageListModel& model, const QList<int>& rows) {
    return !rows.isEmpty() &&
           std::all_of(rows.begin(), rows.end(), [&](int row) { return Drawn(model, row); });
}

// Runs the event loop in slices of up to 10 ms until done holds; there is no timeout, so a row
// that never leaves loading stops the bench here.
void WaitFor(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, so the offscreen platform is used and no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2 || !InitImaging(argv[0])) {
        std::fprintf(stderr, "usage: bench_imagelist FOLDER [MAX_PEAK_MB]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // atol reads a non-numeric limit as 0 MB.
    const long limit = argc > 2 ? std::atol(argv[2]) : 500;

    TQuietHost host;
    TImageListModel model;
    TKoImageListManager manager(host);
    TImageListView view;
    view.setImageModel(&model);
    // A shown view of fixed size gives a real viewport, so VisibleRows finds the rows of a first
    // screen.
    view.resize(1024, 600);
    view.show();

    // Started before the add, so its figure covers adding and filling the first screen.
    TStallMeter stalls;
    QElapsedTimer clock;
    qint64 firstShown = -1;
    // firstShown is set only once, the first time row 0 has a state other than loading; later
    // changes are ignored.
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] {
        if (firstShown < 0 && Drawn(model, 0))
            firstShown = clock.elapsed();
    });
    clock.start();
    bool added = false;
    // The completion callback sets added, and WaitFor keeps the event loop turning until it has.
    manager.AddImages({mdAddFolder, {}, folder, false}, model, [&] { added = true; });
    WaitFor([&] { return added; });
    const qint64 listed = clock.elapsed();
    WaitFor([&] { return AllDrawn(model, VisibleRows(view, model)); });
    const qint64 screenFilled = clock.elapsed();
    // Read before scrolling, so the stalls caused by scrolling are not in this figure.
    const qint64 stallWhileAdding = stalls.longestMs();

    // Scrolling through the whole list asks for every thumbnail once.
    QScrollBar* bar = view.verticalScrollBar();
    // Each page waits for its visible rows before moving one pageStep on; with maximum 1000 and
    // pageStep 300 the values are 0, 300, 600, 900, then 1000, as the bar clamps.
    while (true) {
        WaitFor([&] { return AllDrawn(model, VisibleRows(view, model)); });
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + bar->pageStep());
    }
    const qint64 allSeen = clock.elapsed();

    const long peak = PeakMegabytes();
    std::printf("images listed:            %d\n", model.count());
    std::printf("first thumbnail shown:    %lld ms\n", static_cast<long long>(firstShown));
    std::printf("list complete:            %lld ms\n", static_cast<long long>(listed));
    std::printf("first screen drawn:       %lld ms\n", static_cast<long long>(screenFilled));
    std::printf("longest event-loop stall: %lld ms (while adding)\n",
                static_cast<long long>(stallWhileAdding));
    std::printf("scrolled through all:     %lld ms\n", static_cast<long long>(allSeen));
    std::printf("thumbnail memory held:    %lld MB\n",
                static_cast<long long>(model.thumbnailBytes() >> 20));
    std::printf("peak memory:              %ld MB (limit %ld MB)\n", peak, limit);
    // Only peak memory decides the exit code; the times are printed for reading.
    return peak <= limit ? 0 : 1;
}
