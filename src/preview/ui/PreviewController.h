#pragma once

#include "core/BlankScale.h"
#include "core/DataRecord.h"
#include "core/Result.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QTimer;
class TImageListModel;
class TKoLayerManager;
class TKoPictureInfoManager;
class TKoPreviewmanager;
class TPreviewView;
class TPreviewWatermark;
class TWindowHub;
struct TConvertRequest;
struct TPreviewImage;
struct TPreviewSettings;

// What the preview asks of the rest of the window.
struct TPreviewInputs {
    // The selected row of the list, or -1.
    std::function<int()> SelectedRow;
    // True while the list shows the preview (not the thumbnails alone).
    std::function<bool()> Shown;
    // The pages' settings as the next conversion takes them, the watermark set-up as typed
    // included; the sources are left out.
    std::function<TConvertRequest()> Settings;
};

// The preview of the selected picture: its reduced copies, the picture as the pages' settings
// make it, the watermark layers over it and the output line that names the file and size a
// conversion gives it. Renders once per burst of changes, at the next turn of the event loop.
class TPreviewController : public QObject {
    Q_OBJECT
public:
    TPreviewController(TPreviewView& view, TImageListModel& list, TKoPictureInfoManager& wildcards,
                       TWindowHub& hub, TPreviewInputs inputs, QObject* parent = nullptr);
    ~TPreviewController() override;

    // Rebuilds the preview at the next turn of the event loop.
    void Change();
    // Stops rendering for good: the window is closing.
    void Stop();
    // The list switched between preview and thumbnails.
    void ModeChanged();
    // The list's part in view moved: the cache keeps the copies around row centre.
    void CentreOn(int centre);
    // A minimised window sends no resizes that need a render.
    void SetMinimised(bool minimised);

    // The output line: the file a conversion writes for the selected picture and its size.
    QString OutputLine() const;
    // Sends the output line anew: a setting it shows changed.
    void UpdateOutputLine();
    // The output size of the selected picture, border included; 0 x 0 without one.
    QSize SelectedOutputSize() const;
    // The output size of the picture at path under the given resize and border.
    QSize OutputSizeOf(const QString& path, const TResizeInfo* resize,
                       const TBorderInfo* border) const;
    // The watermark set-up with the selected picture's own wildcard values.
    std::optional<TWatermarkInfo> SelectedWatermark() const;

    TKoPreviewmanager& Cache() const { return *FCache; }
    // The watermark layers as the preview draws and edits them.
    TKoLayerManager& Layers() const { return *FLayers; }
    // True when the layers stand on a shown picture; without one there is nothing to edit.
    bool LayersOnPicture() const { return FOnPicture; }
    int ImageLayerIndex() const;
    int TextLayerIndex() const;
    // Where the picture's content stands in the view, blank margins left out.
    QRectF ContentArea() const;
    // True when the preview is zoomed to fit its view.
    bool Fited() const { return FFited; }
    TBlankScale BlankScale() const { return FBlankScale; }
    // The finished preview picture, without watermarks.
    const QImage& OriginBmp() const { return FOriginBmp; }

Q_SIGNALS:
    void OutputLineChanged(const QString& line);
    // The layers were placed anew (or dropped: no picture is shown).
    void LayersPlaced();

private:
    void SelectionChanged();
    void Render();
    void ShowRendered(const TResult<TPreviewImage>& rendered);
    void ViewResized();
    void CopyReady(const QString& path);
    // The list's thumbnails wait while the selected picture's copy is being made.
    void HoldThumbnailsForSelected();
    void RefreshWatermark(const TConvertRequest& request);
    std::optional<TWatermarkInfo> SelectedWatermark(const TConvertRequest& request) const;
    QString OutputLine(const TConvertRequest& request) const;
    void UpdateOutputLine(const TConvertRequest& request);
    void PlaceLayers();
    void Draw(QPainter& painter, const QRectF& picture) const;
    TPreviewSettings SettingsFor(const QString& path, const TConvertRequest& request) const;
    QString SelectedPath() const;

    TPreviewView& FView;
    TImageListModel& FList;
    TKoPictureInfoManager& FWildcards;
    TPreviewInputs FInputs;
    std::unique_ptr<TKoPreviewmanager> FCache;
    std::unique_ptr<TPreviewWatermark> FWatermark;
    std::unique_ptr<TKoLayerManager> FLayers;
    QTimer* FTimer = nullptr;
    bool FStopped = false;
    bool FOnPicture = false;
    bool FFited = false;
    TBlankScale FBlankScale;
    QImage FOriginBmp;
    bool FMinimised = false;
    int FMinimisedResizes = 0;
};
