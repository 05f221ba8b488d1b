#pragma once

#include "core/Result.h"
#include "core/WatermarkInfo.h"
#include "watermark/LayerManager.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QStringList>

#include <mutex>
#include <optional>

// The watermarks of one conversion, drawn on every output picture at that picture's own
// scale: the placement kept in percent of the content area (the picture minus its blank
// margins) is applied anew to each picture.
//
// CreateWatermarkLayers before the run and RemoveWatermarkLayers after it run on the thread
// that owns the conversion. In between, ApplyWatermark may run on any number of threads at
// once: each call works on its own copy of the layers. The layers placed for one picture are
// kept and copied for the next picture of the same size and lines, so a batch of alike
// pictures renders its text once, not once per picture.
class TKoOutputWatermark {
public:
    // Output pictures keep prepared watermark pictures up to this size.
    static constexpr int OutputThumbSize = 6000;
    // The text is drawn at its size on the output; the bound only keeps memory in check
    // (a square text this large takes 1 GiB) and lies well above what a text spanning a
    // 60-megapixel photograph needs.
    static constexpr int OutputTextThumbSize = 16384;

    // Takes the set-up and prepares its layers. imageWatermark is the picture of the image
    // watermark as the caller's loader read it (null when it could not be read: outputs then
    // carry no image watermark). System colours are resolved here, on the calling thread.
    void CreateWatermarkLayers(const TWatermarkInfo& info, const QImage& imageWatermark);
    // Draws the watermarks on one picture in place. blankScale holds the blank-margin fractions
    // (x of the width, y of the height); imageIndex picks the picture's own lines of the text.
    // Fails, saying why, when a watermark could not be drawn whole: the picture's lines beyond
    // the text's bounds, a layer's picture that could not be made, a shape the painter left out.
    TResult<> ApplyWatermark(QImage& image, QPointF blankScale, int imageIndex) const;
    // Drops the layers and the set-up; the next conversion starts empty.
    void RemoveWatermarkLayers();

    // The layers as they are drawn on a picture of the given size: placed, sized, turned.
    // corner is where the picture's top-left corner lies on the surface drawn on.
    TKoLayerManager PlaceLayers(QSize imageSize, QPointF blankScale, int imageIndex,
                                QPointF corner = {}) const;
    bool HasLayers() const { return FLayerManager.Count() > 0; }
    int ImageLayerIndex() const { return FILyrIdx; }
    int TextLayerIndex() const { return FTLyrIdx; }

private:
    struct TPlaced {
        QSize ImageSize;
        QPointF BlankScale;
        QStringList Lines;
        TKoLayerManager Layers;
    };

    // PlaceLayers, or a copy of the layers last placed for the same size and lines.
    TKoLayerManager PlacedLayers(QSize imageSize, QPointF blankScale, int imageIndex) const;
    void PlaceImageLayer(TKoLayer& layer, QSizeF area, QPointF origin) const;
    void PlaceTextLayer(TKoTextLayer& layer, QSizeF area, QPointF origin, int imageIndex) const;

    TWatermarkInfo FInfo;
    TKoLayerManager FLayerManager;
    int FILyrIdx = -1;
    int FTLyrIdx = -1;
    mutable std::mutex FPlacedLock;
    mutable std::optional<TPlaced> FPlaced; // guarded by FPlacedLock
};
