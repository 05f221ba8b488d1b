#pragma once

#include "core/WatermarkInfo.h"
#include "watermark/Layer.h"

#include <memory>

class TKoImageLayer;
class TKoTextLayer;

// One entry of a layer list: a layer and its kind. The entry owns the layer.
class TKoLayerObject {
public:
    TKoLayerObject(TLayerType LayerType, std::unique_ptr<TKoLayer> Layer);
    ~TKoLayerObject();

    TLayerType LayerType() const { return FLayerType; }
    TKoLayer* Layer() const { return FLayer.get(); }
    // The layer as its own kind; null for the other kind.
    TKoTextLayer* TextLayer() const;
    TKoImageLayer* ImageLayer() const;

    std::unique_ptr<TKoLayerObject> Clone() const;

private:
    TLayerType FLayerType = ltNone;
    std::unique_ptr<TKoLayer> FLayer;
};
