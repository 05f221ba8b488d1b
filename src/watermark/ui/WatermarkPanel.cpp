/*
 * Hosts the image and text watermark tabs and keeps each one's manual scale in FIScale and
 * FTScale. Gather hands these scales to the tabs, while Fill, the placement boxes and drags on the
 * preview write into them. Both tabs' Changed signals pass on as the panel's own, and the text
 * tab's ScaleFinished does too. The open tab decides which watermark the preview edits and which
 * one Delete switches off.
 */
#include "watermark/ui/WatermarkPanel.h"

#include "watermark/ui/ImageWatermarkTab.h"
#include "watermark/ui/PlacementBox.h"
#include "watermark/ui/TextWatermarkTab.h"

TWatermarkPanel::TWatermarkPanel(QWidget* parent)
    : QTabWidget(parent), FImage(new TImageWatermarkTab), FText(new TTextWatermarkTab) {
    setObjectName(QStringLiteral("pgcl_watermark"));
    addTab(FImage, QStringLiteral("Image Watermark"));
    addTab(FText, QStringLiteral("Text Watermark"));
    connect(FImage, &TImageWatermarkTab::Changed, this, &TWatermarkPanel::Changed);
    connect(FText, &TTextWatermarkTab::Changed, this, &TWatermarkPanel::Changed);
    connect(FText, &TTextWatermarkTab::ScaleFinished, this, &TWatermarkPanel::ScaleFinished);
    // The size box sets the manual scale before the change is passed on.
    connect(FImage->Placement(), &TPlacementBox::ManualScaleChanged, this,
            [this](int scale) { FIScale = static_cast<float>(scale); });
    connect(FText->Placement(), &TPlacementBox::ManualScaleChanged, this,
            [this](int scale) { FTScale = static_cast<float>(scale); });
    // Both size boxes start on StartScale, 50.
    FImage->Placement()->SetManualScale(FIScale);
    FText->Placement()->SetManualScale(FTScale);
}

void TWatermarkPanel::SetPictureServices(TImageWatermarkTab::TChooser chooser,
                                         TImageWatermarkTab::TLoader loader,
                                         TImageWatermarkTab::TErrorReport error) {
    FImage->SetChooser(std::move(chooser));
    FImage->SetServices(std::move(loader), std::move(error));
}

void TWatermarkPanel::FillWildcardMenu(const std::function<void(QMenu&)>& fill) {
    // The caller's items come first, so AddSpecialSymbols can place its submenu third.
    fill(*FText->WildcardMenu());
    FText->AddSpecialSymbols();
}

TWatermarkInfo TWatermarkPanel::GatherWatermarkInfo() {
    return {FText->Gather(FTScale), FImage->Gather(FIScale)};
}

void TWatermarkPanel::Fill(const TWatermarkInfo& info) {
    // Only a record in manual mode brings a scale; in any other mode the last manual scale is
    // kept, ready for when manual mode is chosen again.
    if (info.IwmInfo && info.IwmInfo->Mode == wmManual)
        FIScale = info.IwmInfo->Scale;
    if (info.TwmInfo && info.TwmInfo->Mode == wmManual)
        FTScale = info.TwmInfo->Scale;
    FImage->Fill(info.IwmInfo);
    FText->Fill(info.TwmInfo);
    // The boxes are written after the tabs are filled, from the kept scales.
    FImage->Placement()->SetManualScale(FIScale);
    FText->Placement()->SetManualScale(FTScale);
}

TWatermarkState TWatermarkPanel::WatermarkStatus() const {
    return currentIndex() == TextTab ? wsText : wsImage;
}

void TWatermarkPanel::SetAlignFromLayer(TLayerType kind, const TAlignInfo& align) {
    (kind == ltText ? FText->Placement() : FImage->Placement())->SetAlign(align);
}

void TWatermarkPanel::SetScaleFromLayer(TLayerType kind, float scale) {
    (kind == ltText ? FTScale : FIScale) = scale;
    (kind == ltText ? FText->Placement() : FImage->Placement())->SetManualScale(scale);
}

void TWatermarkPanel::SetRotateFromLayer(TLayerType kind, int degrees) {
    (kind == ltText ? FText->Placement() : FImage->Placement())->SetRotate(degrees);
}

void TWatermarkPanel::SwitchOffOpenTab() {
    if (currentIndex() == TextTab)
        FText->SwitchOff();
    else
        FImage->SwitchOff();
}

void TWatermarkPanel::OpenShownTab() {
    // When the text watermark is on, its tab wins over the image tab.
    setCurrentIndex(FText->IsOn() ? TextTab : ImageTab);
}
