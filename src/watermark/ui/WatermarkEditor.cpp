/*
 * Turns mouse and key events on the preview into edits of the watermark layers. An event filter on
 * the view routes them to MouseDown, MouseMove, MouseUp and KeyDown. MouseDown picks a layer and
 * an edit mode from the handle or body under the pointer. MouseMove applies that mode and writes
 * the resulting anchor and offsets, scale or rotation back into the panel, and MouseUp ends the
 * drag with Edited. Presses, moves and keys do nothing until SetLayers supplies a layer manager.
 */
#include "watermark/ui/WatermarkEditor.h"

#include "core/Round.h"
#include "watermark/LayerManager.h"
#include "watermark/WatermarkEditing.h"
#include "watermark/ui/RotateCursor.h"
#include "watermark/ui/WatermarkPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

TWatermarkEditor::TWatermarkEditor(QWidget& view, TWatermarkPanel& panel, QObject* parent)
    : QObject(parent), FView(view), FPanel(panel) {
    FView.installEventFilter(this);
    // Tracking makes moves arrive with no button held, which the hover cursor in MouseMove relies
    // on.
    FView.setMouseTracking(true);
    connect(&FPanel, &QTabWidget::currentChanged, this, &TWatermarkEditor::TabChanged);
}

void TWatermarkEditor::SetLayers(TKoLayerManager* layers, int imageIndex, int textIndex,
                                 const TEditFrame& frame) {
    FLayers = layers;
    FILyrIdx = imageIndex;
    FTLyrIdx = textIndex;
    FFrame = frame;
    // A drag in progress never carries over to a new set of layers.
    FEditMode = emNone;
    FTrackerNode = tnNone;
    // Reapplies selectability and the current layer to the new layers.
    SetActive(FActive);
}

void TWatermarkEditor::SetActive(bool active) {
    FActive = active;
    if (!FLayers)
        return;
    for (int i = 0; i < FLayers->Count(); ++i) {
        TKoLayer* layer = FLayers->LayerObjectAt(i)->Layer();
        // Only manual-placement layers can be picked with the mouse, and only while the editor is
        // active.
        layer->SetSelectable(active && layer->WrapMode() == wmManual);
        // Handles stay where the mouse can reach them.
        layer->SetTrackerReach(QRectF(FView.rect()));
    }
    TabChanged();
}

void TWatermarkEditor::TabChanged() {
    if (!FLayers)
        return;
    FLayers->Deselection();
    // While inactive every layer stays deselected and none is made current.
    if (FActive)
        FLayers->MakeCurrent(TabLayerIndex());
    Q_EMIT Repaint();
}

int TWatermarkEditor::TabLayerIndex() const {
    // The text tab maps to the text layer and any other tab to the image layer; the index is -1
    // when that watermark is off.
    return FPanel.WatermarkStatus() == wsText ? FTLyrIdx : FILyrIdx;
}

TKoLayer* TWatermarkEditor::SelectedLayer() const {
    TKoLayerObject* object = FLayers ? FLayers->SelectedLayerObject() : nullptr;
    return object ? object->Layer() : nullptr;
}

TLayerType TWatermarkEditor::SelectedKind() const {
    // Any current layer other than the text layer counts as the image layer.
    return FLayers && FLayers->CurrentLayer() == FTLyrIdx ? ltText : ltImage;
}

// Floors instead of truncating, so a point left of or above the origin maps to the right pixel:
// (12.7, -0.5) gives (12, -1) rather than (12, 0).
QPoint TWatermarkEditor::LayerPoint(QPointF viewPoint) const {
    return {static_cast<int>(std::floor(viewPoint.x())),
            static_cast<int>(std::floor(viewPoint.y()))};
}

void TWatermarkEditor::MouseDown(QPointF viewPoint) {
    if (!FActive || !FLayers)
        return;
    const QPoint p = LayerPoint(viewPoint);
    const Qt::CursorShape shape = FView.cursor().shape();
    // Only a press over a body or over empty space may pick another layer; over a handle the
    // cursor shows a resize or turn shape, so the current layer keeps the press even where another
    // layer overlaps it.
    if (shape == Qt::ArrowCursor || shape == Qt::SizeAllCursor)
        FLayers->SelectLayer(p.x(), p.y());
    if (!SelectedLayer())
        FLayers->MakeCurrent(TabLayerIndex());
    if (!SelectedLayer())
        return;
    // The panel is switched to the picked layer's tab; setCurrentIndex reaches TabChanged through
    // currentChanged, and when the tab is already open it is called directly, so the layer becomes
    // current either way.
    const int tab = SelectedKind() == ltText ? TWatermarkPanel::TextTab : TWatermarkPanel::ImageTab;
    if (FPanel.currentIndex() != tab)
        FPanel.setCurrentIndex(tab);
    else
        TabChanged();
    // Read again because TabChanged deselected and made the tab's layer current.
    TKoLayer* layer = SelectedLayer();
    if (!layer)
        return;
    layer->SetCursorOrigin(p);
    FTrackerNode = layer->CursorInTracker(p.x(), p.y());
    const bool inside = layer->CursorInRect(p.x(), p.y());
    // The rotate handle turns, any other handle resizes, the body moves, and a press outside the
    // layer starts nothing.
    if (FTrackerNode == tnRotate)
        FEditMode = emRotate;
    else if (FTrackerNode == tnNone)
        FEditMode = inside ? emMove : emNone;
    else
        FEditMode = emResize;
    FView.setCursor(CursorOver(*layer, FTrackerNode, inside));
    Q_EMIT Repaint();
}

// The body moves, a square handle resizes along its own direction, the round one turns.
QCursor TWatermarkEditor::CursorOver(const TKoLayer& layer, TTrackerNode node, bool inside) {
    if (node == tnRotate)
        return RotateCursor();
    if (node != tnNone)
        return ResizeCursorShape(node, layer.Rotate());
    return inside ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

void TWatermarkEditor::HoverCursor(QPoint p) {
    const TKoLayer* layer = SelectedLayer();
    // Only called with a layer, from MouseMove; with no drag under way only the cursor follows the
    // pointer.
    FTrackerNode = layer->CursorInTracker(p.x(), p.y());
    FView.setCursor(CursorOver(*layer, FTrackerNode, layer->CursorInRect(p.x(), p.y())));
}

void TWatermarkEditor::MouseMove(QPointF viewPoint) {
    TKoLayer* layer = FActive ? SelectedLayer() : nullptr;
    if (!layer)
        return;
    const QPoint p = LayerPoint(viewPoint);
    switch (FEditMode) {
    case emNone:
        HoverCursor(p);
        return;
    case emMove:
        layer->Move(p.x(), p.y());
        SyncAlignFromLayer();
        break;
    case emResize:
        layer->Resize(FTrackerNode, p.x(), p.y());
        // The panel's manual scale follows the new box size measured against the content area.
        FPanel.SetScaleFromLayer(SelectedKind(),
                                 ScaleFromBox(FFrame.Area, {layer->Width(), layer->Height()}));
        // After the resize, the axis is updated before the offsets are worked out again.
        layer->UpdateAxis();
        SyncAlignFromLayer();
        break;
    case emRotate: {
        // The angle comes from the vector from the layer's axis to the pointer.
        const double angle = DragAngle(p.x() - layer->Axis().x(), p.y() - layer->Axis().y());
        layer->SetRotate(angle);
        // The angle is rounded to whole degrees and folded into one turn; 359.6 rounds to 360 and
        // becomes 0.
        FPanel.SetRotateFromLayer(SelectedKind(), static_cast<int>(RoundEven(angle)) % 360);
        break;
    }
    }
    Q_EMIT Repaint();
}

void TWatermarkEditor::MouseUp() {
    // A release ends the drag; Edited fires only when a press had started an edit mode, so a
    // release after mere hovering stays silent.
    const bool edited = FEditMode != emNone;
    FEditMode = emNone;
    FTrackerNode = tnNone;
    if (edited)
        Q_EMIT Edited();
}

bool TWatermarkEditor::HandlesKey(int key) const {
    if (!FActive || !FLayers)
        return false;
    // Delete is taken even with no layer selected; arrow keys need a selected layer.
    if (key == Qt::Key_Delete)
        return true;
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    return arrow && SelectedLayer();
}

bool TWatermarkEditor::KeyDown(int key) {
    if (!HandlesKey(key))
        return false;
    if (key == Qt::Key_Delete) {
        // Delete switches off the watermark of the open tab, not necessarily the picked layer's,
        // and puts the cursor back to an arrow.
        FPanel.SwitchOffOpenTab();
        FView.setCursor(Qt::ArrowCursor);
        return true;
    }
    TKoLayer* layer = SelectedLayer();
    // One pixel per press: Left gives dx -1, Down gives dy 1.
    const float dx = key == Qt::Key_Left ? -1 : (key == Qt::Key_Right ? 1 : 0);
    const float dy = key == Qt::Key_Up ? -1 : (key == Qt::Key_Down ? 1 : 0);
    // The layer keeps the pixel it was nudged to: placing it anew from the whole-percent
    // offsets would take back a step smaller than one percent.
    layer->Move(layer->X() + dx, layer->Y() + dy);
    SyncAlignFromLayer();
    Q_EMIT Repaint();
    return true;
}

void TWatermarkEditor::SyncAlignFromLayer() {
    const TKoLayer* layer = SelectedLayer();
    // The corner is measured from the content area's origin, and AlignFromBox turns it with the
    // layer's size and the area into the panel's anchor and offsets.
    const QPointF corner = QPointF(layer->X(), layer->Y()) - FFrame.AreaOrigin;
    FPanel.SetAlignFromLayer(SelectedKind(),
                             AlignFromBox(corner, {layer->Width(), layer->Height()}, FFrame.Area));
}

bool TWatermarkEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &FView)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only the left button starts an edit; every mouse event still returns false, so the view
        // sees it too.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            MouseDown(static_cast<QMouseEvent*>(event)->position());
        return false;
    case QEvent::MouseMove:
        MouseMove(static_cast<QMouseEvent*>(event)->position());
        return false;
    case QEvent::MouseButtonRelease:
        MouseUp();
        return false;
    case QEvent::ShortcutOverride:
        // The preview's keys are its own, whatever shortcut the window has for them.
        if (!HandlesKey(static_cast<QKeyEvent*>(event)->key()))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        // A key press is swallowed only when KeyDown used it.
        return KeyDown(static_cast<QKeyEvent*>(event)->key());
    default:
        return false;
    }
}
