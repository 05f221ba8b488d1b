#pragma once

#include "core/WatermarkInfo.h"

#include "watermark/ui/ImageWatermarkTab.h"

#include <QTabWidget>

#include <functional>

class QMenu;
class TTextWatermarkTab;

// The watermark page: the "Image Watermark" and "Text Watermark" tabs. The controls are the
// set-up; records are gathered from them, and edits on the preview are written back into them.
class TWatermarkPanel : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int ImageTab = 0;
    static constexpr int TextTab = 1;
    static constexpr float StartScale = 50;

    explicit TWatermarkPanel(QWidget* parent = nullptr);

    TImageWatermarkTab* ImagePage() const { return FImage; }
    TTextWatermarkTab* TextPage() const { return FText; }

    // How the image tab picks, reads and reports on its picture.
    void SetPictureServices(TImageWatermarkTab::TChooser chooser,
                            TImageWatermarkTab::TLoader loader,
                            TImageWatermarkTab::TErrorReport error);
    // The text tab's wildcard menu: filled by fill, then its special symbols.
    void FillWildcardMenu(const std::function<void(QMenu&)>& fill);

    // The set-up with the text as typed, wildcards kept.
    TWatermarkInfo GatherWatermarkInfo();
    // Writes a set-up into both tabs without Changed signals.
    void Fill(const TWatermarkInfo& info);

    float IScale() const { return FIScale; }
    float TScale() const { return FTScale; }
    // Which watermark the preview's mouse works on: the open tab's.
    TWatermarkState WatermarkStatus() const;

    // A drag on the preview, written back without Changed signals.
    void SetAlignFromLayer(TLayerType kind, const TAlignInfo& align);
    void SetScaleFromLayer(TLayerType kind, float scale);
    void SetRotateFromLayer(TLayerType kind, int degrees);
    // Delete on the preview: the open tab's watermark is switched off.
    void SwitchOffOpenTab();
    // Opens the tab of the watermark a set-up shows: the text's when it is on, else the image's.
    void OpenShownTab();

Q_SIGNALS:
    void Changed();
    // The text's size slider was let go.
    void ScaleFinished();

private:
    TImageWatermarkTab* FImage;
    TTextWatermarkTab* FText;
    float FIScale = StartScale;
    float FTScale = StartScale;
};
