#pragma once

#include "core/WatermarkInfo.h"

#include <QCursor>
#include <QObject>
#include <QPointF>
#include <QSizeF>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class TKoLayer;
class TKoLayerManager;
class TWatermarkPanel;

// The content area of the preview in the view's coordinates, which the layers are placed in:
// the picture minus its blank margins.
struct TEditFrame {
    QSizeF Area;
    QPointF AreaOrigin;
};

// Editing the watermarks with the mouse and the keys on the preview: the view hands its
// events to the editor, which moves, resizes and turns the current layer and writes the
// resulting anchor, offsets, scale and rotation back into the panel.
class TWatermarkEditor : public QObject {
    Q_OBJECT
public:
    TWatermarkEditor(QWidget& view, TWatermarkPanel& panel, QObject* parent = nullptr);

    // The layers drawn on the preview and the indices of the image and text layer (-1: off);
    // the open tab's layer becomes current. Null while nothing is shown.
    void SetLayers(TKoLayerManager* layers, int imageIndex, int textIndex, const TEditFrame& frame);
    // Off while another settings page is shown: the layers are then not selectable.
    void SetActive(bool active);
    bool Active() const { return FActive; }
    TFEditMode EditMode() const { return FEditMode; }
    TTrackerNode TrackerNode() const { return FTrackerNode; }

    void MouseDown(QPointF viewPoint);
    void MouseMove(QPointF viewPoint);
    void MouseUp();
    // True when the key was used.
    bool KeyDown(int key);
    // Whether KeyDown would use the key now.
    bool HandlesKey(int key) const;

Q_SIGNALS:
    // A layer changed on the preview: draw again.
    void Repaint();
    // A drag ended: the panel holds the result, the layers are to be placed anew.
    void Edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TabChanged();
    TKoLayer* SelectedLayer() const;
    TLayerType SelectedKind() const;
    int TabLayerIndex() const;
    QPoint LayerPoint(QPointF viewPoint) const;
    void SyncAlignFromLayer();
    void HoverCursor(QPoint point);
    static QCursor CursorOver(const TKoLayer& layer, TTrackerNode node, bool inside);

    QWidget& FView;
    TWatermarkPanel& FPanel;
    TKoLayerManager* FLayers = nullptr;
    int FILyrIdx = -1;
    int FTLyrIdx = -1;
    TEditFrame FFrame;
    bool FActive = true;
    TFEditMode FEditMode = emNone;
    TTrackerNode FTrackerNode = tnNone;
};
