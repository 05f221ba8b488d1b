/*
 * Keeps the preview's watermark layers in step with the set-up, then places and draws them on the
 * shown picture. SetWatermark rebuilds the layers on each call but reads the logo file again only
 * when its path changes. Layers places them for the picture's on-screen size and corner.
 * DrawPreviewLayers clips them to the area PreviewContentArea leaves once the blank canvas is
 * taken off.
 */
#include "preview/PreviewWatermark.h"

#include "engine/WatermarkRun.h"

#include <QPainter>

void TPreviewWatermark::SetWatermark(const std::optional<TWatermarkInfo>& info,
                                     const TDecodeLimits& limits) {
    // Removed first, so a set-up with no watermark leaves no layers behind.
    FLayers.RemoveWatermarkLayers();
    if (!info)
        return;
    const QString logoPath = info->IwmInfo ? info->IwmInfo->ImageFileName : QString();
    if (logoPath != FLogoPath) {
        FLogoPath = logoPath;
        const TResult<QImage> logo = logoPath.isEmpty()
                                         ? TResult<QImage>(QImage())
                                         : LoadWatermarkPicture(logoPath, limits, {});
        // A logo that fails to load becomes a null image. Its path is still remembered, so the
        // file is not read again until the set-up names another one.
        FLogo = logo.ok() ? logo.value() : QImage();
    }
    FLayers.CreateWatermarkLayers(*info, FLogo);
}

TKoLayerManager TPreviewWatermark::Layers(QSize size, TBlankScale blankScale,
                                          QPointF corner) const {
    if (!HasLayers() || size.isEmpty())
        return {};
    return FLayers.PlaceLayers(size, QPointF(blankScale.x, blankScale.y), 0, corner);
}

QRectF PreviewContentArea(const QRectF& picture, TBlankScale blankScale) {
    const double w = picture.width(), h = picture.height();
    // The blank is split evenly between the two sides: a picture 400 wide with x = 0.25 gives an
    // area starting 50 in and 300 wide.
    return {picture.x() + w * blankScale.x / 2, picture.y() + h * blankScale.y / 2,
            w * (1 - blankScale.x), h * (1 - blankScale.y)};
}

void DrawPreviewLayers(QPainter& painter, const TKoLayerManager& layers, const QRectF& picture,
                       TBlankScale blankScale) {
    // save and restore keep the clip from reaching later painting.
    painter.save();
    painter.setClipRect(PreviewContentArea(picture, blankScale));
    layers.Render(painter, picture.topLeft());
    painter.restore();
}
