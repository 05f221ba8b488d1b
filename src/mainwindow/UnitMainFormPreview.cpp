/*
 * Drives the main window's preview pane. Requests are merged through a single-shot timer with zero
 * interval: PreviewChange only starts it, and RenderSelectedPreview runs once control returns to
 * the event loop. That render reads the selected row, takes the cached decode from the preview
 * manager, renders it with the current page settings and shows it, then refreshes the watermark
 * layers and the output-info label. The manager's PreviewReady signal, resizes, splitter moves and
 * mode switches all go back through PreviewChange. FTray and FTrayCounter let a run of resizes
 * after a minimise pass without a render, and a paint hook draws the watermarks on each repaint.
 */
#include "mainwindow/UnitMainForm.h"

#include "core/UnitRound.h"
#include "core/UnitUtility.h"
#include "engine/UnitConvertTrigger.h"
#include "imageio/UnitVipsQImage.h"
#include "imagelist/UnitImageListModel.h"
#include "imagelist/ui/UnitImageListView.h"
#include "mainwindow/UnitConvertPanel.h"
#include "mainwindow/UnitFormatPanel.h"
#include "mainwindow/UnitImageListPanel.h"
#include "preview/UnitPreviewPipeline.h"
#include "preview/UnitPreviewWatermark.h"
#include "preview/UnitPreviewmanager.h"
#include "preview/ui/UnitPreviewView.h"
#include "rename/UnitPicInfoManager.h"
#include "watermark/UnitTKoLayerManager.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {
// Entries kept before and after the list's centre.
constexpr int PreviewFront = 10;
// With front 10 and back 20, a centre at row 50 keeps cached entries for rows 40 to 70.
constexpr int PreviewBack = 20;
// The strip's height stays within these fractions of the view area.
constexpr double MinStripShare = 0.2;
// For a view 600 pixels high, the strip stays between 120 and 300 pixels.
constexpr double MaxStripShare = 0.5;
// After a minimise the window sends this many resizes that change nothing.
constexpr int TrayResizes = 4;
// The output file name part of the info label is cut to this many characters, keeping its start.
constexpr int OutputInfoNameLength = 50;

int Round(long double value) {
    return static_cast<int>(RoundEven(value));
}

// 90 and 270 count as sideways, 0 and 180 do not. Negative angles work too: -90 % 180 is -90,
// which is not 0.
bool TurnedSideways(float angle) {
    return RoundEven(angle) % 180 != 0;
}

// Drawn quickly on every repaint: the picture's own samples, premultiplied.
QImage DisplayPicture(const vips::VImage& picture) {
    const QImage image = ToQImage(picture);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}
} // namespace

void TMainForm::ConnectPreview() {
    FPreviewManager = std::make_unique<TKoPreviewmanager>();
    FPreviewManager->Initialize(PreviewBox, PreviewFront, PreviewBack);
    FPreviewWatermark = std::make_unique<TPreviewWatermark>();
    // Several PreviewChange calls within one pass of the event loop start the same single-shot
    // timer, so they lead to one render.
    FPreviewTimer = new QTimer(this);
    FPreviewTimer->setSingleShot(true);
    FPreviewTimer->setInterval(0);
    connect(FPreviewTimer, &QTimer::timeout, this, &TMainForm::RenderSelectedPreview);
    connect(FPreviewManager.get(), &TKoPreviewmanager::PreviewReady, this,
            &TMainForm::PreviewReady);
    connect(panel_imageList->btn_preview, &QToolButton::clicked, this,
            &TMainForm::PreViewButtonClick);
    connect(panel_imageList, &TImageListPanel::SplitterMoved, this, &TMainForm::FSpl_viewMoved);
    connect(ievt, &TPreviewView::Resized, this, &TMainForm::FormResize);
    ConnectWatermark();
    // Each repaint of the view calls the hook with the picture's rectangle, so the watermark
    // layers follow zoom and position.
    ievt->SetPaintHook([this](QPainter& painter, const QRectF& picture) {
        DrawPreviewWatermarks(painter, picture);
    });
}

int TMainForm::SelectedRow() const {
    return iem->selectedRow();
}

void TMainForm::PreViewButtonClick() {
    // The button toggles the mode: being in thumbnail mode now means switching to preview.
    const bool preview = panel_imageList->ThumbnailMode();
    panel_imageList->SetPreviewMode(preview);
    // The strip height kept from the last splitter move is restored, and FSpl_viewMoved clamps it
    // to the current view again.
    if (preview && FStripHeight) {
        panel_imageList->SetStripHeight(*FStripHeight);
        FSpl_viewMoved();
    }
    // The old picture is dropped so nothing stale shows until the next render.
    ievt->Clear();
    FOriginBmp = {};
    const int row = SelectedRow();
    if (row >= 0)
        iem->scrollTo(FImageList->index(row));
    iemViewChange();
    SelectImageChange();
    // Also in thumbnail mode, where it only lets the list's thumbnails go on.
    PreviewChange();
}

void TMainForm::FSpl_viewMoved() {
    const int whole = panel_imageList->gp_view->height();
    // For example, a 600-pixel view with the strip dragged to 80 pixels is clamped up to 120.
    const int strip = std::clamp(panel_imageList->StripHeightNow(), Round(MinStripShare * whole),
                                 Round(MaxStripShare * whole));
    panel_imageList->SetStripHeight(strip);
    FStripHeight = strip;
    // Cells are 70/105 of the strip high and 70/80 of that wide. A 240-pixel strip gives
    // 160-pixel-high cells that are 140 pixels wide.
    const int cellHeight = Round(strip * 70.0L / 105);
    iem->setCellSize(QSize(Round(cellHeight * 70.0L / 80), cellHeight));
    PreviewChange();
}

void TMainForm::FormResize() {
    // Without a shown preview a resize needs no render, and any pending minimise skip is
    // cancelled.
    if (panel_imageList->ThumbnailMode() || SelectedRow() < 0) {
        FTray = false;
        return;
    }
    if (FTray) {
        // After a minimise, the next TrayResizes resizes (four) are counted and ignored, and then
        // normal handling resumes.
        if (++FTrayCounter >= TrayResizes) {
            FTrayCounter = 0;
            FTray = false;
        }
        return;
    }
    PreviewChange();
}

void TMainForm::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // Here minimising sends no resizes, so nothing is skipped once the window is back.
    FTray = isMinimized();
    // The counter restarts at every window state change, so each minimise skips its own run of
    // resizes.
    FTrayCounter = 0;
}

void TMainForm::PreviewChange() {
    // The timer is null until ConnectPreview runs, and FClosed stops renders once the window is
    // closing.
    if (FPreviewTimer != nullptr && !FClosed)
        FPreviewTimer->start();
}

void TMainForm::RotatePreview(float) {
    // The rotation list already holds the new angle; the preview is built anew from it.
    PreviewChange();
}

void TMainForm::PreviewReady(const QString& path) {
    const int row = SelectedRow();
    // Only the decode of the file being shown leads to a redraw; other decodes just stay in the
    // cache.
    if (row >= 0 && FImageList->path(row) == path)
        PreviewChange();
}

void TMainForm::HoldThumbnailsForSelected() {
    const int row = SelectedRow();
    const bool shown = !panel_imageList->ThumbnailMode() && row >= 0;
    // The && stops GetPreview from running with row -1. Thumbnails are held only in preview mode
    // while the selected file's decode is not ready.
    FImageList->holdThumbnails(shown && !FPreviewManager->GetPreview(FImageList->path(row)).Ready);
}

void TMainForm::RenderSelectedPreview() {
    HoldThumbnailsForSelected();
    if (panel_imageList->ThumbnailMode())
        return;
    const int row = SelectedRow();
    // Clearing FOriginBmp first makes UpdateOutputInfo blank the label unless a new picture is
    // shown.
    FOriginBmp = {};
    if (row < 0) {
        ievt->Clear();
        RefreshPreviewWatermark();
        UpdateOutputInfo();
        return;
    }
    const QString path = FImageList->path(row);
    const TKoPreviewmanager::TEntry& entry = FPreviewManager->GetPreview(path);
    // An entry is in one of three states: still decoding, decoded with an error, or ready to
    // render at the view's size.
    if (!entry.Ready) {
        ievt->SetMessage(QStringLiteral("Loading preview..."));
    } else if (!entry.Preview.Error.isEmpty()) {
        ievt->SetFailure(entry.Preview.Error);
    } else {
        ShowRendered(RenderPreview(entry.Preview.Picture, entry.Preview.OriginalSize,
                                   GatherPreviewSettings(path), ievt->size()));
    }
    RefreshPreviewWatermark();
    UpdateOutputInfo();
}

void TMainForm::ShowRendered(const TResult<TPreviewImage>& rendered) {
    if (!rendered.ok()) {
        ievt->SetFailure(rendered.error());
        return;
    }
    const TPreviewImage& image = rendered.value();
    // FFited and FBlankScale are kept for later repaints. A fitted picture is handed to the view
    // with zoom 0 instead of its Zoom value.
    FFited = image.FFited;
    FBlankScale = image.FBlankScale;
    FOriginBmp = DisplayPicture(image.Picture);
    ievt->SetPicture(FOriginBmp, FFited ? 0 : image.Zoom);
}

void TMainForm::RefreshPreviewWatermark() {
    FPreviewWatermark->SetWatermark(GatherWatermarkInfo(false));
    PlacePreviewLayers();
}

void TMainForm::DrawPreviewWatermarks(QPainter& painter, const QRectF& picture) const {
    // Layers are scaled with FBlankScale from the last successful render.
    DrawPreviewLayers(painter, *LayerManager, picture, FBlankScale);
}

TPreviewSettings TMainForm::GatherPreviewSettings(const QString& path) const {
    // Resize, correction and border come from the current pages, and the angle comes from the
    // list's stored rotation for this path.
    TConvertRequest request;
    GatherPageRecords(request);
    TPreviewSettings settings;
    settings.Resize = request.Resize;
    settings.Correct = request.Correct;
    settings.Border = request.Border;
    settings.Angle = FImageList->rotation(path);
    return settings;
}

QSize TMainForm::GetSelectedOutputSize() const {
    const int row = SelectedRow();
    if (row < 0)
        return {};
    TConvertRequest request;
    GatherPageRecords(request);
    return OutputSizeOf(FImageList->path(row), request);
}

QSize TMainForm::OutputSizeOf(const QString& path, const TConvertRequest& request) const {
    // A Resize or Border left unset becomes a null pointer for GetOutputSize.
    return GetOutputSize(FPreviewManager->GetImageOriginSize(path),
                         request.Resize ? &*request.Resize : nullptr,
                         request.Border ? &*request.Border : nullptr);
}

void TMainForm::UpdateOutputInfo() {
    const int row = SelectedRow();
    // The label stays empty unless a picture is shown for a selected row.
    if (FOriginBmp.isNull() || row < 0) {
        panel_imageList->lbl_outputInfo->clear();
        return;
    }
    TConvertRequest request;
    request.DesFolder = gp_convert->Destination();
    request.SaveInSourceFolder = gp_convert->SaveInSourceFolder();
    request.Format = FFormat;
    GatherPageRecords(request);
    const QString path = FImageList->path(row);
    // One document holds every picture: its name and the picture's place in it.
    const QString name =
        InOneDocument(FFormat, gp_format->Values())
            ? QStringLiteral("%1, picture %2 of %3")
                  .arg(DocumentFileName())
                  .arg(row + 1)
                  .arg(FImageList->count())
            : PlannedOutputName(request, path, row, &FImageList->entry(row).Info, *FPicInfoManager);
    // The size starts from the file's cached original size and then goes through resize and
    // border. A sideways rotation swaps it, so 800 x 600 turned by 90 reads 600 x 800.
    QSize size = OutputSizeOf(path, request);
    if (TurnedSideways(FImageList->rotation(path)))
        size.transpose();
    // Only the name part is shortened to OutputInfoNameLength; the size part is always appended
    // whole.
    panel_imageList->lbl_outputInfo->setText(
        ShortenText(QStringLiteral("Output file name: ") + name, OutputInfoNameLength,
                    ssKeepStart) +
        QStringLiteral(" | Output image size: %1 x %2 pixel").arg(size.width()).arg(size.height()));
}
