// Times the watermark step alone, per picture, on pictures already in memory: the text with
// outline and shadow at bottom right and the logo at top left at 70 percent, as the main job
// of the benchmark draws them. The drawing on its own is timed too, so the cost of handing
// the picture to the painter shows, and the placing of the layers (text rendered anew), which
// a picture pays when its size or lines differ from the picture before. Times are processor time of
// the whole process (all threads), which a busy machine does not inflate the way it inflates wall
// time.
//   bench_watermark LOGO [RUNS]

#include "engine/PipelineSteps.h"
#include "engine/WatermarkRun.h"
#include "imageio/ImageContext.h"
#include "imageio/ImagingInit.h"
#include "imageio/VipsQImage.h"
#include "watermark/OutputWatermark.h"

#include "BenchProcessorTime.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
TWatermarkInfo BenchWatermarks(const QString& logo) {
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("© Orvelle Photo")};
    text.TextInfo.FontColor = MakeGPColor(255, 255, 255, 255);
    text.TextInfo.EdgeColor = MakeGPColor(255, 0, 0, 0);
    text.Shadow = TShadowInfo();
    text.Align.ModeIdx = amButtomRight;
    text.Scale = 30;
    TImageWatermarkInfo image;
    image.ImageFileName = logo;
    image.Align.ModeIdx = amTopLeft;
    image.Scale = 20;
    image.Opacity = 70;
    return {text, image};
}

// A photo-like picture held in memory, so that only the step is timed.
vips::VImage Picture(int width, int height) {
    const vips::VImage noise =
        vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("mean", 128));
    return vips::VImage::bandjoin({noise, noise, noise})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

void Time(const TKoOutputWatermark& layers, int width, int height, int runs) {
    const vips::VImage source = Picture(width, height);
    double step = 0, drawing = 0, placing = 0;
    for (int run = 0; run < runs; ++run) {
        TImageContext image;
        image.Image = source;
        image.Watermarks = &layers;
        double start = ProcessorMs();
        WatermarkStep(image, TConvertInfo());
        step += ProcessorMs() - start;

        QImage picture = ToQImage(source);
        start = ProcessorMs();
        if (!layers.ApplyWatermark(picture, {0, 0}, 0).ok())
            std::fprintf(stderr, "the watermark was not drawn\n");
        drawing += ProcessorMs() - start;

        start = ProcessorMs();
        layers.PlaceLayers(picture.size(), {0, 0}, 0);
        placing += ProcessorMs() - start;
    }
    std::printf("  %5d x %-5d  watermark step %6.1f ms, of which drawing %5.1f ms; placing the "
                "layers afresh %5.1f ms\n",
                width, height, step / runs, drawing / runs, placing / runs);
}
} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2 || !InitImaging(argv[0])) {
        std::fprintf(stderr, "usage: bench_watermark LOGO [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const TWatermarkInfo info = BenchWatermarks(QString::fromLocal8Bit(argv[1]));
    TKoOutputWatermark layers;
    layers.CreateWatermarkLayers(info,
                                 LoadWatermarkPicture(info.IwmInfo->ImageFileName, {}, {}).value());
    Time(layers, 1920, 1280, runs);
    Time(layers, 6000, 4000, runs);
    return 0;
}
