#pragma once

#include "watermark/Layer.h"

#include <QString>

// The layer of an image watermark: a picture chosen by the user, reduced to the size bound
// when it is large. The layer reads no files itself: its owner loads the picture with the
// program's own loader and hands it over.
class TKoImageLayer : public TKoLayer {
public:
    TKoImageLayer() = default;

    std::unique_ptr<TKoLayer> Clone() const override;
    // Forgets the picture.
    void Init() override;
    // Takes the picture read from fileName (null when it could not be read). For a name that
    // names no file nothing changes. True when the layer holds a picture afterwards.
    bool UpdateSrcFile(const QString& fileName, const QImage& picture);

    const QString& SrcFile() const { return FSrcFile; }

private:
    TKoImageLayer(const TKoImageLayer& Other) = default;
    void LoadImage(const QImage& picture);

    QString FSrcFile;
};
