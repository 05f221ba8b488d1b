/*
 * Keeps an ordered list of owned layer objects and the index of the current one. AddLayer keeps
 * image layers before text layers, and both adding and removing move the current mark through
 * MakeCurrent, which clears every selected flag before setting the new one. SelectLayer hit-tests
 * from the top of the drawing order down, and Render draws in list order, so later layers cover
 * earlier ones.
 */
#include "watermark/LayerManager.h"

#include <QPainter>

#include "watermark/ImageLayer.h"
#include "watermark/TextLayer.h"

TKoLayerManager::TKoLayerManager() = default;
TKoLayerManager::~TKoLayerManager() {
    RemoveAllLayer();
}
TKoLayerManager::TKoLayerManager(TKoLayerManager&&) noexcept = default;
TKoLayerManager& TKoLayerManager::operator=(TKoLayerManager&&) noexcept = default;

TKoLayerManager TKoLayerManager::Clone() const {
    TKoLayerManager copy;
    for (const auto& object : FLayerList)
        copy.FLayerList.push_back(object->Clone());
    // The index is copied as it is, and each cloned layer brings its own selected flag along.
    copy.FCurrentLayer = FCurrentLayer;
    return copy;
}

int TKoLayerManager::AddLayer(TLayerType LyrType) {
    int index = -1;
    if (LyrType == ltImage) {
        // An image layer goes in before the first text layer; with image, text, text, a new image
        // layer lands at index 1.
        index = FirstTextIndex();
        FLayerList.insert(
            FLayerList.begin() + index,
            std::make_unique<TKoLayerObject>(ltImage, std::make_unique<TKoImageLayer>()));
    } else if (LyrType == ltText) {
        index = Count();
        FLayerList.push_back(
            std::make_unique<TKoLayerObject>(ltText, std::make_unique<TKoTextLayer>()));
    }
    // For ltNone the index stays −1, so MakeCurrent only clears any current layer.
    MakeCurrent(index);
    return index;
}

void TKoLayerManager::RemoveLayer(int LyrIdx) {
    if (LyrIdx < 0 || LyrIdx >= Count())
        return;
    FLayerList.erase(FLayerList.begin() + LyrIdx);
    // Only removing the current layer clears the mark; removing another layer leaves the index
    // untouched.
    if (LyrIdx == FCurrentLayer)
        MakeCurrent(-1);
}

void TKoLayerManager::RemoveSelectedLayer() {
    RemoveLayer(FCurrentLayer);
}

void TKoLayerManager::RemoveAllLayer() {
    while (!FLayerList.empty())
        FLayerList.pop_back();
}

void TKoLayerManager::Render(QPainter& Graphic, QPointF Origin) const {
    Graphic.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    for (const auto& object : FLayerList)
        object->Layer()->Render(Graphic, Origin);
}

void TKoLayerManager::SelectLayer(int X, int Y) {
    // Clearing first means a miss leaves no layer current.
    MakeCurrent(-1);
    // Searching from the end finds the topmost layer, the one drawn last.
    for (int i = Count() - 1; i >= 0; --i) {
        const TKoLayer* layer = FLayerList[std::size_t(i)]->Layer();
        if (layer->Selectable() && layer->CursorInRect(X, Y)) {
            MakeCurrent(i);
            return;
        }
    }
}

void TKoLayerManager::Deselection() {
    for (const auto& object : FLayerList)
        object->Layer()->SetSelected(false);
    FCurrentLayer = -1;
}

void TKoLayerManager::UpdateAxis() {
    for (const auto& object : FLayerList)
        object->Layer()->UpdateAxis();
}

void TKoLayerManager::MakeCurrent(int Index) {
    // Asking again for the current index returns early without touching any flags.
    if (Index == FCurrentLayer)
        return;
    Deselection();
    FCurrentLayer = Index;
    if (TKoLayerObject* object = LayerObjectAt(Index))
        object->Layer()->SetSelected(true);
}

TKoLayerObject* TKoLayerManager::LayerObjectAt(int Index) const {
    return Index >= 0 && Index < Count() ? FLayerList[std::size_t(Index)].get() : nullptr;
}

TKoLayerObject* TKoLayerManager::CurrentLayerObject() const {
    return LayerObjectAt(FCurrentLayer);
}

TKoLayerObject* TKoLayerManager::SelectedLayerObject() const {
    TKoLayerObject* object = CurrentLayerObject();
    // A current layer that is not selectable, such as a tiled one, is not reported.
    return object != nullptr && object->Layer()->Selectable() ? object : nullptr;
}

int TKoLayerManager::FirstTextIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (FLayerList[std::size_t(i)]->LayerType() == ltText)
            return i;
    return Count();
}
