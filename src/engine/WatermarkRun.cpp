/*
 * Reads the image watermark's picture through the engine's loader, reduces it, then holds the
 * watermark layers for the length of a run. A failure comes back with its reason. The constructor
 * turns that reason into one warning to the host, then builds the layers without the picture.
 * KeepWatermarkTexts keeps the per-image texts in step with the sources left in the job.
 */
#include "engine/WatermarkRun.h"

#include "core/Utility.h"
#include "imageio/FailureText.h"
#include "imageio/ImageLoader.h"
#include "imageio/VipsQImage.h"
#include "watermark/OutputWatermark.h"

namespace {
constexpr int Bound = TKoOutputWatermark::OutputThumbSize;

// A picture above the bound is reduced here, to the size the layer would give it, so that a
// huge logo never sits in memory at full size.
vips::VImage WithinBound(vips::VImage picture) {
    // Left alone only when both sides are below the bound. Larger pictures are premultiplied
    // around the resize to keep transparent colours out of the edges, then cast back to 8-bit.
    if (picture.width() < Bound && picture.height() < Bound)
        return picture;
    const QSize fit = Fit(picture.width(), picture.height(), Bound, Bound);
    const bool alpha = picture.has_alpha();
    if (alpha)
        picture = picture.premultiply();
    picture = picture.resize(
        double(fit.width()) / picture.width(),
        vips::VImage::option()->set("vscale", double(fit.height()) / picture.height()));
    if (alpha)
        picture = picture.unpremultiply();
    return picture.cast(VIPS_FORMAT_UCHAR);
}
} // namespace

TWatermarkRun::TWatermarkRun(TKoOutputWatermark& layers, const TConvertInfo& job,
                             const TDecodeLimits& limits, const TCancelCheck& cancelled,
                             IKoHost& host)
    : FLayers(layers) {
    const TWatermarkInfo info = job.PWMInfo.value_or(TWatermarkInfo());
    QImage picture;
    // No file named is no image watermark; a file named but unreadable is said once.
    if (info.IwmInfo && !info.IwmInfo->ImageFileName.isEmpty()) {
        const QString& path = info.IwmInfo->ImageFileName;
        const TResult<QImage> loaded = LoadWatermarkPicture(path, limits, cancelled);
        // A failure while the run is cancelled is not reported. The layers are still built, with
        // an empty picture.
        if (loaded.ok())
            picture = loaded.value();
        else if (!cancelled())
            host.report(TMsgIcon::Warning, UnreadableWatermarkText(path, loaded.error()));
    }
    FLayers.CreateWatermarkLayers(info, picture);
}

TWatermarkRun::~TWatermarkRun() {
    FLayers.RemoveWatermarkLayers();
}

TResult<QImage> LoadWatermarkPicture(const QString& path, const TDecodeLimits& limits,
                                     const TCancelCheck& cancelled) {
    const TSourceProbe probe = ProbeSource(path, limits);
    // Each step passes its own reason on; a vips error gets a fallback text when it carries none
    // usable.
    if (!probe.Error.isEmpty())
        return TFailure{probe.Error};
    TImageContext picture;
    if (const TResult<> loaded = LoadFrame(path, probe, 0, limits, cancelled, picture);
        !loaded.ok())
        return TFailure{loaded.error()};
    try {
        return ToQImage(WithinBound(picture.Image));
    } catch (const vips::VError& error) {
        return TFailure{FailureText(error, QStringLiteral("The picture could not be read"))};
    }
}

QString UnreadableWatermarkText(const QString& path, const QString& reason) {
    // With two arguments, arg fills %1 and %2 in one pass, so a path containing "%2" is not filled
    // in a second time.
    return QStringLiteral("The image watermark \"%1\" cannot be used: %2. The pictures are "
                          "converted without it.")
        .arg(path, reason);
}

void KeepWatermarkTexts(TConvertInfo& job, const QStringList& sources) {
    if (!job.PWMInfo || !job.PWMInfo->TwmInfo)
        return;
    std::vector<QStringList>& texts = job.PWMInfo->TwmInfo->TextInfo.WarterMarkList;
    if (texts.empty())
        return;
    std::vector<QStringList> kept;
    qsizetype next = 0;
    // Walks both lists in order, matching each kept file once. For example, sources a, b, c with
    // SrcFiles a, c and texts ta, tb, tc give ta, tc. A kept source past the end of texts gets an
    // empty list.
    for (qsizetype i = 0; i < sources.size() && next < job.SrcFiles.size(); ++i) {
        if (sources[i] != job.SrcFiles[next])
            continue;
        ++next;
        kept.push_back(i < qsizetype(texts.size()) ? texts[i] : QStringList());
    }
    texts = std::move(kept);
}
