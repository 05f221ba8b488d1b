/*
 * Connects the main form to the preview controller. It hands the preview inputs that are evaluated
 * on demand, links the image list's signals to it, and passes the watermark layers it places on to
 * the editor. The small forwarding methods do nothing while FPreview is null.
 */
#include "mainwindow/MainForm.h"

#include "engine/ConvertTrigger.h"
#include "imagelist/ui/ImageListController.h"
#include "preview/ui/PreviewController.h"
#include "watermark/LayerManager.h"
#include "watermark/ui/WatermarkEditor.h"
#include "watermark/ui/WatermarkPanel.h"

#include <QEvent>

// The inputs are callables, not values, so each time the preview asks it reads the list page's
// current selection and mode and freshly gathered settings.
TPreviewInputs TMainForm::PreviewInputs() {
    TPreviewInputs inputs;
    inputs.SelectedRow = [this] { return FListPage->SelectedRow(); };
    inputs.Shown = [this] { return !FListPage->ThumbnailMode(); };
    inputs.Settings = [this] { return GatherSettingsRequest(); };
    return inputs;
}

// The LayersPlaced connection is made after ConnectWatermark because ConnectWatermark creates
// FEditor, which PreviewLayersPlaced uses.
void TMainForm::ConnectPreview(TPreviewView& view) {
    TImageListController* list = FListPage;
    connect(list, &TImageListController::ModeChanged, FPreview, &TPreviewController::ModeChanged);
    connect(list, &TImageListController::PreviewAreaChanged, FPreview, &TPreviewController::Change);
    connect(list, &TImageListController::CentreChanged, FPreview, &TPreviewController::CentreOn);
    connect(FPreview, &TPreviewController::OutputLineChanged, list,
            &TImageListController::ShowOutputLine);
    ConnectWatermark(view);
    connect(FPreview, &TPreviewController::LayersPlaced, this, &TMainForm::PreviewLayersPlaced);
}

void TMainForm::PreviewLayersPlaced() {
    if (!FPreview->LayersOnPicture()) {
        // With no layers on the picture, the editor gets no layer list and -1 for both layer
        // indices.
        FEditor->SetLayers(nullptr, -1, -1, {});
        return;
    }
    const QRectF area = FPreview->ContentArea();
    // The editor gets the preview's content area as a size plus a top-left offset, so its layer
    // positions line up with the drawn picture.
    FEditor->SetLayers(&FPreview->Layers(), FPreview->ImageLayerIndex(), FPreview->TextLayerIndex(),
                       {area.size(), area.topLeft()});
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && FPreview)
        FPreview->SetMinimised(isMinimized());
}

void TMainForm::PreviewChange() {
    if (FPreview)
        FPreview->Change();
}

void TMainForm::UpdateOutputInfo() {
    if (FPreview)
        FPreview->UpdateOutputLine();
}

std::optional<TWatermarkInfo> TMainForm::GatherWatermarkInfo(bool Raw) const {
    // Raw reads the watermark panel directly and gives nullopt when neither a text nor an image
    // watermark is set. Otherwise the preview's selected watermark is returned as it is.
    if (!Raw)
        return FPreview->SelectedWatermark();
    TWatermarkInfo info = pgcl_watermark->GatherWatermarkInfo();
    if (!info.TwmInfo && !info.IwmInfo)
        return std::nullopt;
    return info;
}
