/*
 * Loads the picture of an image watermark, reduced to the output layer bound, and keeps the
 * watermark layers for one run: the constructor builds them from the job and the destructor
 * removes them. Any failure to read the picture gives an empty QImage. KeepWatermarkTexts realigns
 * the per-image texts with the sources a run kept.
 */
#include "engine/UnitWatermarkRun.h"

#include "core/UnitUtility.h"
#include "imageio/UnitImageLoader.h"
#include "imageio/UnitVipsQImage.h"
#include "watermark/UnitTKoOutputWatermark.h"

namespace {
constexpr int Bound = TKoOutputWatermark::OutputThumbSize;

// A picture above the bound is reduced here, to the size the layer would give it, so that a
// huge logo never sits in memory at full size.
vips::VImage WithinBound(vips::VImage picture) {
    // Both sides must be below the bound to be left alone; a side equal to it still goes through
    // the resize.
    if (picture.width() < Bound && picture.height() < Bound)
        return picture;
    const QSize fit = Fit(picture.width(), picture.height(), Bound, Bound);
    const bool alpha = picture.has_alpha();
    // Premultiplied around the resize so the colours of transparent pixels do not bleed into the
    // edges. The result is cast back to 8-bit at the end because these steps give float output.
    if (alpha)
        picture = picture.premultiply();
    // The horizontal and vertical scales are set separately so the result lands on the fitted
    // size. For example, a 1000 by 500 picture fitted to 200 by 100 gives 0.2 and 0.2.
    picture = picture.resize(
        double(fit.width()) / picture.width(),
        vips::VImage::option()->set("vscale", double(fit.height()) / picture.height()));
    if (alpha)
        picture = picture.unpremultiply();
    return picture.cast(VIPS_FORMAT_UCHAR);
}
} // namespace

TWatermarkRun::TWatermarkRun(TKoOutputWatermark& layers, const TConvertInfo& job,
                             const TDecodeLimits& limits, const TCancelCheck& cancelled)
    : FLayers(layers) {
    const TWatermarkInfo info = job.PWMInfo.value_or(TWatermarkInfo());
    const QImage picture =
        info.IwmInfo ? LoadWatermarkPicture(info.IwmInfo->ImageFileName, limits, cancelled)
                     : QImage();
    // Without an image watermark, an empty QImage is passed and only the other layers come from
    // info.
    FLayers.CreateWatermarkLayers(info, picture);
}

TWatermarkRun::~TWatermarkRun() {
    FLayers.RemoveWatermarkLayers();
}

QImage LoadWatermarkPicture(const QString& path, const TDecodeLimits& limits,
                            const TCancelCheck& cancelled) {
    const TSourceProbe probe = ProbeSource(path, limits);
    if (!probe.Error.isEmpty())
        return {};
    TImageContext picture;
    // Only frame 0 is read; a failed probe or load gives an empty picture, with no reason kept.
    if (!LoadFrame(path, probe, 0, limits, cancelled, picture).ok())
        return {};
    try {
        return ToQImage(WithinBound(picture.Image));
    } catch (const vips::VError&) {
        return {};
    }
}

void KeepWatermarkTexts(TConvertInfo& job, const QStringList& sources) {
    if (!job.PWMInfo || !job.PWMInfo->TwmInfo)
        return;
    std::vector<QStringList>& texts = job.PWMInfo->TwmInfo->TextInfo.WarterMarkList;
    if (texts.empty())
        return;
    std::vector<QStringList> kept;
    qsizetype next = 0;
    for (qsizetype i = 0; i < sources.size() && next < job.SrcFiles.size(); ++i) {
        if (sources[i] != job.SrcFiles[next])
            continue;
        ++next;
        kept.push_back(i < qsizetype(texts.size()) ? texts[i] : QStringList());
    }
    texts = std::move(kept);
}
