/*
 * Same set-up handling as the layer version, but here the layers are drawn into a transparent
 * premultiplied image the size of the shown picture. That image is kept and handed back unchanged
 * while the size and blank scale stay the same. SetWatermark empties it, so the next Overlay draws
 * with the new layers.
 */
#include "preview/UnitPreviewWatermark.h"

#include "engine/UnitWatermarkRun.h"

#include <QPainter>

void TPreviewWatermark::SetWatermark(const std::optional<TWatermarkInfo>& info,
                                     const TDecodeLimits& limits) {
    FLayers.RemoveWatermarkLayers();
    // Reset so that Overlay cannot return a picture drawn with the old layers.
    FOverlay = {};
    FOverlaySize = {};
    if (!info)
        return;
    const QString logoPath = info->IwmInfo ? info->IwmInfo->ImageFileName : QString();
    if (logoPath != FLogoPath) {
        FLogoPath = logoPath;
        FLogo = logoPath.isEmpty() ? QImage() : LoadWatermarkPicture(logoPath, limits, {});
    }
    FLayers.CreateWatermarkLayers(*info, FLogo);
}

const QImage& TPreviewWatermark::Overlay(QSize size, TBlankScale blankScale) const {
    // Without layers or with an empty size, the kept picture is emptied and a null image is
    // returned.
    if (!HasLayers() || size.isEmpty()) {
        FOverlay = {};
        return FOverlay;
    }
    // Exact comparison: any change in size or blank fraction redraws the overlay.
    if (size == FOverlaySize && blankScale.x == FOverlayBlank.x && blankScale.y == FOverlayBlank.y)
        return FOverlay;
    FOverlay = QImage(size, QImage::Format_ARGB32_Premultiplied);
    FOverlay.fill(Qt::transparent);
    FLayers.ApplyWatermark(FOverlay, QPointF(blankScale.x, blankScale.y), 0);
    FOverlaySize = size;
    FOverlayBlank = blankScale;
    return FOverlay;
}
