/*
 * Pairs a layer with its type tag and hands out typed pointers. TextLayer and ImageLayer cast only
 * when the tag matches, and otherwise return null. Clone copies the tag with a cloned layer, or
 * with null when no layer is held.
 */
#include "watermark/LayerObject.h"

#include "watermark/ImageLayer.h"
#include "watermark/TextLayer.h"

TKoLayerObject::TKoLayerObject(TLayerType LayerType, std::unique_ptr<TKoLayer> Layer)
    : FLayerType(LayerType), FLayer(std::move(Layer)) {}

TKoLayerObject::~TKoLayerObject() = default;

TKoTextLayer* TKoLayerObject::TextLayer() const {
    return FLayerType == ltText ? static_cast<TKoTextLayer*>(FLayer.get()) : nullptr;
}

TKoImageLayer* TKoLayerObject::ImageLayer() const {
    return FLayerType == ltImage ? static_cast<TKoImageLayer*>(FLayer.get()) : nullptr;
}

std::unique_ptr<TKoLayerObject> TKoLayerObject::Clone() const {
    return std::make_unique<TKoLayerObject>(FLayerType, FLayer ? FLayer->Clone() : nullptr);
}
