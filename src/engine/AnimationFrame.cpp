#include "engine/AnimationFrame.h"

#include "core/RotateInfo.h"
#include "engine/PipelineSteps.h"
#include "geometry/ImageOps.h"

#include <vips/vips8>

namespace {
// The size a source comes out of the steps with. The steps run on a stand-in of the source's
// size whose pixels are never computed, so the size is the one the conversion will give.
QSize OutputSize(const TConvertInfo& job, const TImageInfo& info, const QString& path) {
    TImageContext image;
    image.Info = info;
    image.SourcePath = path;
    image.Image = vips::VImage::black(info.OriginalWidth, info.OriginalHeight);
    ResampleStep(image, job);
    BorderStep(image, job);
    ResizeStep(image, job);
    const float angle = job.PRotate ? GetRotation(*job.PRotate, path) : 0.0f;
    return RotatedSize(QSize(image.Image.width(), image.Image.height()), angle);
}
} // namespace

QSize GetAnimationFrameSize(const TConvertInfo& job, const std::vector<TImageInfo>& images) {
    QSize frame;
    for (size_t i = 0; i < images.size() && i < static_cast<size_t>(job.SrcFiles.size()); ++i) {
        const TImageInfo& info = images[i];
        if (info.OriginalWidth > 0 && info.OriginalHeight > 0)
            frame =
                frame.expandedTo(OutputSize(job, info, job.SrcFiles[static_cast<qsizetype>(i)]));
    }
    return frame;
}
