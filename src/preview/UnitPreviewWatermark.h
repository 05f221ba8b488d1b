#pragma once

#include "core/UnitBlankScale.h"
#include "core/UnitWatermarkInfo.h"
#include "imageio/UnitDecodeLimits.h"
#include "watermark/UnitTKoOutputWatermark.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// The watermarks of a set-up as a transparent picture laid over the preview: drawn by the same
// layers that stamp the output, placed for the size the picture has on screen. The last
// picture is kept, so a repaint at the same size draws nothing anew.
class TPreviewWatermark {
public:
    // Takes the set-up; the image watermark's picture is read as a conversion reads it, once
    // for as long as the set-up names the same file.
    void SetWatermark(const std::optional<TWatermarkInfo>& info, const TDecodeLimits& limits = {});
    bool HasLayers() const { return FLayers.HasLayers(); }
    // The watermarks for a picture of `size` whose blank canvas is `blankScale`; null without any.
    const QImage& Overlay(QSize size, TBlankScale blankScale) const;

private:
    TKoOutputWatermark FLayers;
    QString FLogoPath;
    QImage FLogo;
    mutable QImage FOverlay;
    mutable QSize FOverlaySize;
    mutable TBlankScale FOverlayBlank;
};
