// Times drawing one text watermark line of growing length on a picture already in memory, with
// the default outline, then with the shadow too: the layers are placed afresh for every
// picture, as for a text whose wildcards differ from picture to picture. The cost per
// character stays the same when the drawing is linear in the text's length. Times are
// processor time of the whole process, per picture.
//   bench_watermark_text [RUNS [CHARACTERS...]]   (250, 1000 and 4000 characters by default)

#include "core/WatermarkInfo.h"
#include "watermark/OutputWatermark.h"

#include "BenchProcessorTime.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
TWatermarkInfo LongLine(int characters, bool shadow) {
    TTextWatermarkInfo text;
    QString line;
    while (line.size() < characters)
        line += QStringLiteral("Orvelle Photo 2026 ");
    text.TextInfo.Text = {line.left(characters)};
    if (shadow)
        text.Shadow = TShadowInfo();
    text.Align.ModeIdx = amButtomRight;
    return {text, std::nullopt};
}

void Time(int characters, bool shadow, int runs) {
    const TWatermarkInfo info = LongLine(characters, shadow);
    QImage picture(1920, 1280, QImage::Format_RGB32);
    double total = 0;
    for (int run = 0; run < runs; ++run) {
        picture.fill(Qt::gray);
        // Fresh layers each time: the text is drawn anew, not taken from the last picture.
        TKoOutputWatermark layers;
        layers.CreateWatermarkLayers(info, QImage());
        const double start = ProcessorMs();
        const TResult<> drawn = layers.ApplyWatermark(picture, {0, 0}, 0);
        total += ProcessorMs() - start;
        if (!drawn.ok())
            std::fprintf(stderr, "%s\n", qPrintable(drawn.error()));
    }
    std::printf("  %5d characters, outline%-12s %8.1f ms per picture, %6.3f ms per character\n",
                characters, shadow ? " and shadow" : "", total / runs, total / runs / characters);
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<int> lengths;
    for (int i = 2; i < argc; ++i)
        lengths.push_back(std::max(1, std::atoi(argv[i])));
    if (lengths.empty())
        lengths = {250, 1000, 4000};
    for (const bool shadow : {false, true})
        for (const int characters : lengths)
            Time(characters, shadow, runs);
    return 0;
}
