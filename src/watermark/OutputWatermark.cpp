/*
 * Builds the watermark layers once per conversion and draws them on each output picture.
 * CreateWatermarkLayers copies the set-up into FInfo, adds an image layer and then a text layer to
 * FLayerManager, and keeps their indexes. ApplyWatermark checks the picture's text lines, makes
 * the picture paintable, and takes placed layers from PlacedLayers, which is either a cached copy
 * or a fresh PlaceLayers. It then renders them clipped to the content area under a TPaintWatch, so
 * that painter warnings become failures. Placing always works on a clone, so drawing leaves
 * FLayerManager as it was created.
 */
#include "watermark/OutputWatermark.h"

#include <QPainter>

#include "core/Round.h"
#include "watermark/ImageLayer.h"
#include "watermark/PaintWatch.h"
#include "watermark/TextLayer.h"

namespace {
// ApplyWatermark converts any format listed here to 32-bit before painting; every other format is
// painted as it is.
bool IsPaintable(QImage::Format format) {
    return format != QImage::Format_Invalid && format != QImage::Format_Mono &&
           format != QImage::Format_MonoLSB && format != QImage::Format_Indexed8;
}
} // namespace

void TKoOutputWatermark::CreateWatermarkLayers(const TWatermarkInfo& info,
                                               const QImage& imageWatermark) {
    // Clearing first keeps a repeated call from stacking a second set of layers behind stale
    // indexes.
    RemoveWatermarkLayers();
    FInfo = info;
    if (FInfo.TwmInfo && FInfo.TwmInfo->Shadow)
        FInfo.TwmInfo->Shadow->Color = ColorToRGB(FInfo.TwmInfo->Shadow->Color);
    // The image layer first, so its index stays valid when the text layer is appended.
    if (FInfo.IwmInfo) {
        // AddLayer returns the new layer's index, which later calls use to find the same layer in
        // every clone.
        FILyrIdx = FLayerManager.AddLayer(ltImage);
        TKoImageLayer* layer = FLayerManager.LayerObjectAt(FILyrIdx)->ImageLayer();
        layer->SetThumbSize(OutputThumbSize, OutputThumbSize);
        layer->UpdateSrcFile(FInfo.IwmInfo->ImageFileName, imageWatermark);
    }
    if (FInfo.TwmInfo) {
        FTLyrIdx = FLayerManager.AddLayer(ltText);
        // The text itself is not set here; each picture gets its own lines in PlaceTextLayer.
        FLayerManager.LayerObjectAt(FTLyrIdx)->Layer()->SetThumbSize(OutputTextThumbSize,
                                                                     OutputTextThumbSize);
    }
    // No handles on output.
    FLayerManager.Deselection();
}

void TKoOutputWatermark::RemoveWatermarkLayers() {
    // Text first: it has the higher index.
    if (FTLyrIdx != -1)
        FLayerManager.RemoveLayer(FTLyrIdx);
    if (FILyrIdx != -1)
        FLayerManager.RemoveLayer(FILyrIdx);
    FTLyrIdx = -1;
    FILyrIdx = -1;
    FInfo = TWatermarkInfo();
    // The cache is dropped under the same lock PlacedLayers uses, so the next set-up is never
    // served layers placed for this one.
    const std::lock_guard lock(FPlacedLock);
    FPlaced.reset();
}

TKoLayerManager TKoOutputWatermark::PlaceLayers(QSize imageSize, QPointF blankScale, int imageIndex,
                                                QPointF corner) const {
    // Each call places its own clone, so concurrent calls share no layer state.
    TKoLayerManager layers = FLayerManager.Clone();
    const double w = imageSize.width(), h = imageSize.height();
    // Example: a 1000 x 800 picture with blankScale (0.1, 0.2) gives an area of 900 x 640 with its
    // origin at corner + (50, 80).
    const QSizeF area(w * (1 - blankScale.x()), h * (1 - blankScale.y()));
    const QPointF origin = corner + QPointF(w * blankScale.x() / 2, h * blankScale.y() / 2);
    if (FInfo.IwmInfo && FILyrIdx != -1)
        PlaceImageLayer(*layers.LayerObjectAt(FILyrIdx)->Layer(), area, origin);
    if (FInfo.TwmInfo && FTLyrIdx != -1)
        PlaceTextLayer(*layers.LayerObjectAt(FTLyrIdx)->TextLayer(), area, origin, imageIndex);
    return layers;
}

TKoLayerManager TKoOutputWatermark::PlacedLayers(QSize imageSize, QPointF blankScale,
                                                 int imageIndex) const {
    // The cache key includes the lines because wildcard text can differ from picture to picture
    // even at the same size.
    const QStringList lines =
        FInfo.TwmInfo ? TextLinesOf(FInfo.TwmInfo->TextInfo, imageIndex) : QStringList();
    const auto alike = [&](const TPlaced& placed) {
        return placed.ImageSize == imageSize && placed.BlankScale.x() == blankScale.x() &&
               placed.BlankScale.y() == blankScale.y() && placed.Lines == lines;
    };
    {
        const std::lock_guard lock(FPlacedLock);
        if (FPlaced && alike(*FPlaced))
            return FPlaced->Layers.Clone();
    }
    // Placing runs outside the lock so other threads are not held up. Two threads may both miss
    // and place, and the later one to store wins.
    TKoLayerManager layers = PlaceLayers(imageSize, blankScale, imageIndex);
    const std::lock_guard lock(FPlacedLock);
    // A clone is stored so that the cached layers and the returned ones never share state.
    FPlaced = TPlaced{imageSize, blankScale, lines, layers.Clone()};
    return layers;
}

void TKoOutputWatermark::PlaceImageLayer(TKoLayer& layer, QSizeF area, QPointF origin) const {
    const TImageWatermarkInfo& iw = *FInfo.IwmInfo;
    const float backWidth = float(area.width()), backHeight = float(area.height());
    layer.SetWrapMode(iw.Mode);
    layer.SetOpacity(iw.Opacity);
    // In manual mode the layer is sized by Scale against the area and aligned from origin. Other
    // modes build a tiled unit image with the gap instead.
    if (iw.Mode == wmManual) {
        layer.Resize(amTopLeft, iw.Scale, backWidth, backHeight);
        layer.Align(backWidth, backHeight, iw.Align, origin);
    } else {
        layer.ResizeUnitImage(iw.Scale, backWidth, backHeight);
        layer.SetUnitGap(iw.Gap);
        layer.UpdateUnitImage();
    }
    layer.SetRotate(iw.rotate);
}

void TKoOutputWatermark::PlaceTextLayer(TKoTextLayer& layer, QSizeF area, QPointF origin,
                                        int imageIndex) const {
    const TTextWatermarkInfo& tw = *FInfo.TwmInfo;
    const float backWidth = float(area.width()), backHeight = float(area.height());
    TTextInfo text = tw.TextInfo;
    // UpdateTextInfo picks its lines through TextLinesOf by Count, so this selects the picture's
    // own lines.
    text.Count = imageIndex;
    layer.SetWrapMode(tw.Mode);
    layer.UpdateShadowInfo(tw.Shadow);
    layer.UpdateTextInfo(text);
    layer.SetOpacity(tw.Opacity);
    // Re-rendering at the box's own size may change the ratio a little, hence the second
    // resize.
    if (tw.Mode == wmManual) {
        layer.Resize(amTopLeft, tw.Scale, backWidth, backHeight);
        // SetFont refits and re-renders the text for the size the first Resize gave the box.
        layer.SetFont(layer.Font());
        layer.Resize(amTopLeft, tw.Scale, backWidth, backHeight);
        layer.Align(backWidth, backHeight, tw.Align, origin);
    } else {
        layer.ResizeUnitImage(tw.Scale, backWidth, backHeight);
        // The text is refitted to the unit's size before the gap and the unit image are built from
        // it.
        layer.SetFont(layer.Font());
        layer.SetUnitGap(tw.Gap);
        layer.UpdateUnitImage();
    }
    layer.SetRotate(tw.Rotate);
}

TResult<> TKoOutputWatermark::ApplyWatermark(QImage& image, QPointF blankScale,
                                             int imageIndex) const {
    // With no layers or no picture there is nothing to draw, which counts as success.
    if (!HasLayers() || image.isNull())
        return {};
    const auto notDrawn = [](const QString& why) {
        return TFailure{QStringLiteral("The watermark could not be drawn: %1").arg(why)};
    };
    // A picture's own lines come from its wildcards, which no reader has seen.
    if (FInfo.TwmInfo) {
        // A refusal ends the call before any pixel of the picture changes.
        const QString refusal = TextSizeRefusal(TextLinesOf(FInfo.TwmInfo->TextInfo, imageIndex));
        if (!refusal.isEmpty())
            return notDrawn(refusal);
    }
    if (!IsPaintable(image.format()))
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    // The watch starts before placing, so warnings raised while the text renders count as well.
    const TPaintWatch watch;
    const TKoLayerManager layers = PlacedLayers(image.size(), blankScale, imageIndex);
    if (FTLyrIdx != -1) {
        // DrawError is set when the text's picture or shadow could not be allocated.
        const QString& error = layers.LayerObjectAt(FTLyrIdx)->TextLayer()->DrawError();
        if (!error.isEmpty())
            return notDrawn(QStringLiteral("the text: %1").arg(error));
    }
    const double w = image.width(), h = image.height();
    QPainter painter(&image);
    if (!painter.isActive())
        return notDrawn(QStringLiteral("the picture cannot be painted on"));
    // Tiles and turned pictures stay inside the content area.
    painter.setClipRect(QRectF(w * blankScale.x() / 2, h * blankScale.y() / 2,
                               w * (1 - blankScale.x()), h * (1 - blankScale.y())));
    // The layers were placed with their corner at (0, 0), matching this origin.
    layers.Render(painter, QPointF(0, 0));
    painter.end();
    // A complaint means the painter dropped a shape, so the picture is reported as not drawn.
    if (!watch.Complaint().isEmpty())
        return notDrawn(watch.Complaint());
    return {};
}
