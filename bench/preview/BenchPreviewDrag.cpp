// Times one step of a drag on the preview: the current layer moved by a few pixels, then the
// picture and both watermarks drawn as the view paints them, on an 800 x 800 preview. The text
// carries outline and shadow; the logo is a 600 x 200 picture made in memory. Run once with
// both watermarks placed by anchors and once with the logo tiled over the whole picture (a
// tiled watermark has no handles, so the text is the one dragged). Wall time per step; a drag
// feels smooth while a step stays under one frame (16 ms).
//   bench_preview_drag [STEPS]

#include "preview/PreviewWatermark.h"
#include "watermark/LayerManager.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr int Side = 800;

QImage Logo() {
    QImage logo(600, 200, QImage::Format_ARGB32_Premultiplied);
    logo.fill(QColor(30, 60, 200, 200));
    QPainter painter(&logo);
    painter.fillRect(100, 50, 400, 100, Qt::white);
    return logo;
}

TWatermarkInfo Watermarks(TWrapMode logoMode) {
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("© Orvelle Photo"), QStringLiteral("Studio")};
    text.Shadow = TShadowInfo();
    text.Align.ModeIdx = amButtomRight;
    text.Scale = 30;
    text.Rotate = 15;
    TImageWatermarkInfo image;
    image.Align.ModeIdx = amTopLeft;
    image.Mode = logoMode;
    image.Scale = 20;
    image.Opacity = 70;
    return {text, image};
}

void Time(const char* name, TWrapMode logoMode, int steps) {
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(Watermarks(logoMode), Logo());
    TKoLayerManager layers = output.PlaceLayers({Side, Side}, {0, 0}, 0);
    layers.MakeCurrent(output.TextLayerIndex());
    TKoLayer* layer = layers.CurrentLayerObject()->Layer();
    QImage picture(Side, Side, QImage::Format_RGB32);
    picture.fill(QColor(120, 140, 90));
    QImage screen(Side, Side, QImage::Format_RGB32);
    std::vector<double> ms;
    QElapsedTimer timer;
    for (int i = 0; i < steps; ++i) {
        timer.start();
        layer->SetCursorOrigin(QPointF(layer->X(), layer->Y()));
        layer->Move(static_cast<int>(layer->X()) + (i % 2 ? -3 : 3), static_cast<int>(layer->Y()));
        QPainter painter(&screen);
        painter.drawImage(0, 0, picture);
        DrawPreviewLayers(painter, layers, QRectF(0, 0, Side, Side), {});
        painter.end();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-8s steps %d  median %.2f ms  95th %.2f ms  max %.2f ms\n", name, steps,
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
}
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    Time("manual", wmManual, steps);
    Time("tile", wmTile, steps);
    return 0;
}
