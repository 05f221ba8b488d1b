#pragma once

#include "core/WatermarkInfo.h"
#include "watermark/LayerObject.h"

#include <QPointF>

#include <memory>
#include <vector>

class QPainter;

// The watermark layers of one drawing context in drawing order, bottom first: every image
// layer before every text layer, each kind in the order of adding. At most one layer is
// current; after MakeCurrent or Deselection only the current one is selected.
class TKoLayerManager {
public:
    TKoLayerManager();
    ~TKoLayerManager();
    TKoLayerManager(TKoLayerManager&&) noexcept;
    TKoLayerManager& operator=(TKoLayerManager&&) noexcept;

    // An independent copy of every layer, for drawing on another thread.
    TKoLayerManager Clone() const;

    // Index of the new layer, which becomes current; -1 for ltNone. An image layer goes below
    // the text layers and moves them one place up.
    int AddLayer(TLayerType LyrType);
    // Out-of-range indices are ignored; other indices are not adjusted.
    void RemoveLayer(int LyrIdx);
    void RemoveSelectedLayer();
    // Removes every layer, last first; the current index stays as it was.
    void RemoveAllLayer();
    // Draws every layer in list order with high-quality smoothing and interpolation.
    void Render(QPainter& Graphic, QPointF Origin) const;
    // The topmost selectable layer under the point becomes current, or none.
    void SelectLayer(int X, int Y);
    void Deselection();
    void UpdateAxis();
    void MakeCurrent(int Index);

    // Null when out of range or when there is none.
    TKoLayerObject* LayerObjectAt(int Index) const;
    TKoLayerObject* CurrentLayerObject() const;
    TKoLayerObject* SelectedLayerObject() const;
    // Index of the first text layer, or the number of layers.
    int FirstTextIndex() const;
    int Count() const { return static_cast<int>(FLayerList.size()); }
    int CurrentLayer() const { return FCurrentLayer; }

private:
    std::vector<std::unique_ptr<TKoLayerObject>> FLayerList;
    int FCurrentLayer = -1;
};
