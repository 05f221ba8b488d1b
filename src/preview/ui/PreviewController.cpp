/*
 * Connects the image list, the settings hub and the view to the copy cache and the preview
 * pipeline. Most events end in Change, which starts a zero-interval single-shot timer, so a burst
 * of events gives one Render. Render reads the settings once, gets the selected file's copy
 * (queuing it first if needed), and shows a message, a failure or the rendered picture. It then
 * refreshes the watermark layers and the output line from the same settings. FOriginBmp, FFited
 * and FBlankScale describe the last picture shown and feed layer placement, drawing and the output
 * line. FOriginBmp is cleared whenever the picture goes out of date, which also empties the output
 * line.
 */
#include "preview/ui/PreviewController.h"

#include "core/Round.h"
#include "core/Utility.h"
#include "core/ui/WindowHub.h"
#include "engine/ConvertTrigger.h"
#include "imageio/VipsQImage.h"
#include "imagelist/ImageListModel.h"
#include "preview/PreviewManager.h"
#include "preview/PreviewPipeline.h"
#include "preview/PreviewWatermark.h"
#include "preview/ui/PreviewView.h"
#include "rename/PicInfoManager.h"
#include "watermark/LayerManager.h"

#include <QPainter>
#include <QTimer>

namespace {
// Entries kept before and after the list's centre.
constexpr int PreviewFront = 10;
constexpr int PreviewBack = 20;
// After a minimise the window sends this many resizes that change nothing.
constexpr int MinimisedResizes = 4;
constexpr int OutputInfoNameLength = 50;

bool TurnedSideways(float angle) {
    // Rounded by RoundEven first: 90 or 270 degrees count as sideways, 180 does not, and 89.6
    // counts as 90.
    return RoundEven(angle) % 180 != 0;
}

// Drawn quickly on every repaint: the picture's own samples, premultiplied.
QImage DisplayPicture(const vips::VImage& picture) {
    const QImage image = ToQImage(picture);
    // Pictures with alpha become premultiplied ARGB32; all others become RGB32.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

const TResizeInfo* ResizeOf(const TConvertRequest& request) {
    return request.Resize ? &*request.Resize : nullptr;
}

const TBorderInfo* BorderOf(const TConvertRequest& request) {
    return request.Border ? &*request.Border : nullptr;
}
} // namespace

TPreviewController::TPreviewController(TPreviewView& view, TImageListModel& list,
                                       TKoPictureInfoManager& wildcards, TWindowHub& hub,
                                       TPreviewInputs inputs, QObject* parent)
    : QObject(parent), FView(view), FList(list), FWildcards(wildcards), FInputs(std::move(inputs)),
      FCache(std::make_unique<TKoPreviewmanager>()),
      FWatermark(std::make_unique<TPreviewWatermark>()),
      FLayers(std::make_unique<TKoLayerManager>()), FTimer(new QTimer(this)) {
    // The cache reduces copies into the same PreviewBox that the pipeline scales to.
    FCache->Initialize(PreviewBox, PreviewFront, PreviewBack);
    FTimer->setSingleShot(true);
    // Interval 0: Render runs once the event loop has handled the events already waiting.
    FTimer->setInterval(0);
    connect(FTimer, &QTimer::timeout, this, &TPreviewController::Render);
    connect(FCache.get(), &TKoPreviewmanager::PreviewReady, this, &TPreviewController::CopyReady);
    connect(&FView, &TPreviewView::Resized, this, &TPreviewController::ViewResized);
    connect(&hub, &TWindowHub::SelectionChanged, this, &TPreviewController::SelectionChanged);
    connect(&hub, &TWindowHub::SettingsChanged, this, [this] {
        UpdateOutputLine();
        Change();
    });
    // A picture that leaves the list takes its copy with it.
    connect(&FList, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // Runs before the rows go, while their paths can still be read.
                for (int row = first; row <= last; ++row)
                    FCache->RemovePreview(FList.path(row));
            });
    connect(&FList, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { FCache->RemoveAllPreview(); });
    FView.SetPaintHook(
        [this](QPainter& painter, const QRectF& picture) { Draw(painter, picture); });
}

TPreviewController::~TPreviewController() = default;

void TPreviewController::Change() {
    // After Stop, Change does nothing, and no code here clears FStopped again.
    if (!FStopped)
        FTimer->start();
}

void TPreviewController::Stop() {
    FStopped = true;
    FTimer->stop();
}

void TPreviewController::ModeChanged() {
    FView.Clear();
    // Cleared so that layers and the output line do not use a picture that no longer matches.
    FOriginBmp = {};
    // Also in thumbnail mode, where it only lets the list's thumbnails go on.
    Change();
}

void TPreviewController::CentreOn(int centre) {
    FCache->PreviewCenterChange(centre, FList.paths());
}

void TPreviewController::SetMinimised(bool minimised) {
    // Here minimising sends no resizes, so nothing is skipped once the window is back.
    FMinimised = minimised;
    FMinimisedResizes = 0;
}

QString TPreviewController::SelectedPath() const {
    const int row = FInputs.SelectedRow();
    return row >= 0 ? FList.path(row) : QString();
}

void TPreviewController::SelectionChanged() {
    if (!FInputs.Shown())
        return;
    FView.Clear();
    FOriginBmp = {};
    // At once, before the strip asks for the thumbnails it scrolls to.
    HoldThumbnailsForSelected();
    Change();
    UpdateOutputLine();
}

void TPreviewController::ViewResized() {
    if (!FInputs.Shown() || FInputs.SelectedRow() < 0) {
        FMinimised = false;
        return;
    }
    if (FMinimised) {
        // ++ before the test: with MinimisedResizes at 4, the first three resizes are skipped, and
        // the fourth is skipped too but clears the minimised state.
        if (++FMinimisedResizes >= MinimisedResizes)
            SetMinimised(false);
        return;
    }
    Change();
}

void TPreviewController::CopyReady(const QString& path) {
    // Only the selected file's copy triggers a render.
    if (!path.isEmpty() && SelectedPath() == path)
        Change();
}

void TPreviewController::HoldThumbnailsForSelected() {
    const QString path = SelectedPath();
    const bool shown = FInputs.Shown() && !path.isEmpty();
    // GetPreview also queues the copy, or moves it forward when it is already waiting. The list's
    // thumbnails are held while that copy is not ready.
    FList.holdThumbnails(shown && !FCache->GetPreview(path).Ready);
}

void TPreviewController::Render() {
    HoldThumbnailsForSelected();
    if (!FInputs.Shown())
        return;
    // Cleared before the branches, so a message or failure leaves no old picture for the layers
    // and the output line.
    FOriginBmp = {};
    // Gathered once: the picture, its watermarks and the output line follow the same settings.
    const TConvertRequest request = FInputs.Settings();
    const QString path = SelectedPath();
    if (path.isEmpty()) {
        FView.Clear();
    } else if (const TKoPreviewmanager::TEntry& entry = FCache->GetPreview(path); !entry.Ready) {
        FView.SetMessage(QStringLiteral("Loading preview..."));
    } else if (!entry.Preview.Error.isEmpty()) {
        FView.SetFailure(entry.Preview.Error);
    } else {
        // The view's current size decides whether the output must be zoomed to fit.
        ShowRendered(RenderPreview(entry.Preview.Picture, entry.Preview.OriginalSize,
                                   SettingsFor(path, request), FView.size()));
    }
    // After the picture, so PlaceLayers sees the new FOriginBmp and picture rectangle.
    RefreshWatermark(request);
    UpdateOutputLine(request);
}

void TPreviewController::ShowRendered(const TResult<TPreviewImage>& rendered) {
    if (!rendered.ok()) {
        FView.SetFailure(rendered.error());
        return;
    }
    const TPreviewImage& image = rendered.value();
    FFited = image.FFited;
    FBlankScale = image.FBlankScale;
    FOriginBmp = DisplayPicture(image.Picture);
    // A zoom of 0 is passed when the output is fitted to the view.
    FView.SetPicture(FOriginBmp, FFited ? 0 : image.Zoom);
}

TPreviewSettings TPreviewController::SettingsFor(const QString& path,
                                                 const TConvertRequest& request) const {
    TPreviewSettings settings;
    settings.Resize = request.Resize;
    settings.Correct = request.Correct;
    settings.Border = request.Border;
    // Each file's own turn from the list, not a setting of the request.
    settings.Angle = FList.rotation(path);
    return settings;
}

std::optional<TWatermarkInfo> TPreviewController::SelectedWatermark() const {
    return SelectedWatermark(FInputs.Settings());
}

std::optional<TWatermarkInfo>
TPreviewController::SelectedWatermark(const TConvertRequest& request) const {
    std::optional<TWatermarkInfo> info = request.Watermark;
    const int row = FInputs.SelectedRow();
    // Wildcards are replaced only in a text watermark, and only while a row is selected.
    if (!info || !info->TwmInfo || row < 0)
        return info;
    TTextInfo& text = info->TwmInfo->TextInfo;
    // The counter is set to the row before replacing, so counter wildcards number this picture.
    FWildcards.SetCounter(row);
    text.Text = FWildcards.ReplaceWildcardByList(
        text.Text, &FList.entry(row).Info, ResizeOf(request), BorderOf(request), FList.path(row));
    text.Count = row;
    return info;
}

void TPreviewController::RefreshWatermark(const TConvertRequest& request) {
    FWatermark->SetWatermark(SelectedWatermark(request));
    PlaceLayers();
}

void TPreviewController::PlaceLayers() {
    const QRectF picture = FView.PictureRect();
    // Without a shown picture, or with an empty rectangle, the layers become an empty manager.
    FOnPicture = !FOriginBmp.isNull() && !picture.isEmpty();
    *FLayers = FOnPicture
                   ? FWatermark->Layers(picture.size().toSize(), FBlankScale, picture.topLeft())
                   : TKoLayerManager();
    Q_EMIT LayersPlaced();
}

int TPreviewController::ImageLayerIndex() const {
    return FWatermark->ImageLayerIndex();
}

int TPreviewController::TextLayerIndex() const {
    return FWatermark->TextLayerIndex();
}

QRectF TPreviewController::ContentArea() const {
    return PreviewContentArea(FView.PictureRect(), FBlankScale);
}

void TPreviewController::Draw(QPainter& painter, const QRectF& picture) const {
    DrawPreviewLayers(painter, *FLayers, picture, FBlankScale);
}

QSize TPreviewController::OutputSizeOf(const QString& path, const TResizeInfo* resize,
                                       const TBorderInfo* border) const {
    // The source size comes from the cache, so this is GetOutputSize of 0 x 0 until the copy is
    // made.
    return GetOutputSize(FCache->GetImageOriginSize(path), resize, border);
}

QSize TPreviewController::SelectedOutputSize() const {
    const QString path = SelectedPath();
    if (path.isEmpty())
        return {};
    const TConvertRequest request = FInputs.Settings();
    return OutputSizeOf(path, ResizeOf(request), BorderOf(request));
}

QString TPreviewController::OutputLine() const {
    return OutputLine(FInputs.Settings());
}

QString TPreviewController::OutputLine(const TConvertRequest& request) const {
    const int row = FInputs.SelectedRow();
    // The line stays empty while no picture is shown.
    if (FOriginBmp.isNull() || row < 0)
        return {};
    const QString path = FList.path(row);
    // One document holds every picture: its name and the picture's place in it.
    const QString document = PlannedDocumentName(request);
    const QString name =
        !document.isEmpty()
            ? QStringLiteral("%1, picture %2 of %3").arg(document).arg(row + 1).arg(FList.count())
            : PlannedOutputName(request, path, row, &FList.entry(row).Info, FWildcards);
    QSize size = OutputSizeOf(path, ResizeOf(request), BorderOf(request));
    // A sideways turn swaps the output's width and height.
    if (TurnedSideways(FList.rotation(path)))
        size.transpose();
    // Only the name part is shortened, to 50 characters with its start kept; the size part is
    // always shown in full.
    return ShortenText(QStringLiteral("Output file name: ") + name, OutputInfoNameLength,
                       ssKeepStart) +
           QStringLiteral(" | Output image size: %1 x %2 pixel")
               .arg(size.width())
               .arg(size.height());
}

void TPreviewController::UpdateOutputLine() {
    UpdateOutputLine(FInputs.Settings());
}

void TPreviewController::UpdateOutputLine(const TConvertRequest& request) {
    Q_EMIT OutputLineChanged(OutputLine(request));
}
