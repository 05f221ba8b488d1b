#pragma once

#include "core/BlankScale.h"
#include "core/WatermarkInfo.h"
#include "imageio/DecodeLimits.h"
#include "watermark/OutputWatermark.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;

// The watermarks of a set-up as the preview shows and edits them: the same layers that stamp
// the output, placed for the size the picture has on screen.
class TPreviewWatermark {
public:
    // Takes the set-up; the image watermark's picture is read as a conversion reads it, once
    // for as long as the set-up names the same file.
    void SetWatermark(const std::optional<TWatermarkInfo>& info, const TDecodeLimits& limits = {});
    bool HasLayers() const { return FLayers.HasLayers(); }
    // The layers placed on a picture of `size` whose blank canvas is `blankScale` and whose
    // top-left corner lies at `corner` of the view.
    TKoLayerManager Layers(QSize size, TBlankScale blankScale, QPointF corner) const;
    int ImageLayerIndex() const { return FLayers.ImageLayerIndex(); }
    int TextLayerIndex() const { return FLayers.TextLayerIndex(); }

private:
    TKoOutputWatermark FLayers;
    QString FLogoPath;
    QImage FLogo;
};

// The content area of a picture standing at `picture`: the picture minus its blank margins.
QRectF PreviewContentArea(const QRectF& picture, TBlankScale blankScale);

// Draws placed layers over the picture standing at `picture`, clipped to its content area as
// a conversion clips them.
void DrawPreviewLayers(QPainter& painter, const TKoLayerManager& layers, const QRectF& picture,
                       TBlankScale blankScale);
