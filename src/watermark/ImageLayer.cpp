/*
 * Prepares an image layer's picture from one its caller has already read. The source name is
 * stored only when it names an existing file, and only then is the picture taken. The picture is
 * converted to premultiplied ARGB32 and reduced when it reaches either thumb bound. Its final size
 * becomes the box size and sets the layer's ratio.
 */
#include "watermark/ImageLayer.h"

#include <QFileInfo>

#include "core/Utility.h"

std::unique_ptr<TKoLayer> TKoImageLayer::Clone() const {
    std::unique_ptr<TKoImageLayer> copy(new TKoImageLayer(*this));
    return copy;
}

void TKoImageLayer::Init() {
    FBmp = QImage();
}

bool TKoImageLayer::UpdateSrcFile(const QString& fileName, const QImage& picture) {
    if (QFileInfo(fileName).isFile()) {
        FSrcFile = fileName;
        LoadImage(picture);
    }
    // The result reflects FBmp even when the name was rejected, so a picture loaded earlier still
    // counts as held.
    return !FBmp.isNull();
}

void TKoImageLayer::LoadImage(const QImage& picture) {
    if (picture.isNull()) {
        FBmp = QImage();
        return;
    }
    // Palette and grey pictures are drawn from a 32-bit copy; transparency is kept.
    FBmp = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = FBmp.width(), height = FBmp.height();
    // A picture equal to a bound is reduced too; with bounds 1000×1000, a 1000×400 picture goes
    // through Fit.
    if (width >= FThumbWidth || height >= FThumbHeight)
        FBmp = FBmp.scaled(Fit(width, height, FThumbWidth, FThumbHeight), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
    FWidth = float(FBmp.width());
    FHeight = float(FBmp.height());
    SetRatio(FWidth / FHeight);
}
