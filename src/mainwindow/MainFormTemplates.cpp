/*
 * Builds the template gallery page with its controller, and shows a chosen template by filling the
 * watermark panel and opening the watermark page. The controller reaches picture reading,
 * watermark settings and the form only through the links passed in here.
 */
#include "mainwindow/MainForm.h"

#include "engine/ImageManager.h"
#include "mainwindow/SettingsSummary.h"
#include "settings/ui/SaveNameQuestion.h"
#include "templates/ui/TemplateController.h"
#include "templates/ui/TemplateGallery.h"
#include "watermark/ui/WatermarkPanel.h"

#include <vips/vips.h>

QWidget* TMainForm::BuildTemplatePage() {
    pg_template = new TTemplateGallery;
    TTemplateLinks links{DialogSite(),
                         FProgramFolder + QStringLiteral("data/default.jpg"),
                         [this](const QString& path) {
                             // Without ImageManager an empty image is returned.
                             return ImageManager ? ImageManager->ReadWatermarkPicture(path)
                                                 : QImage();
                         },
                         [this](bool raw) { return GatherWatermarkInfo(raw); },
                         [this](const TWatermarkInfo& info) { ShowTemplate(info); },
                         &vips_thread_shutdown};
    FTemplates = new TTemplateController(*pg_template, FTemplateManager.get(), std::move(links),
                                         *FHub, this);
    return pg_template;
}

void TMainForm::ShowTemplate(const TWatermarkInfo& info) {
    FillWatermarkPanel(info);
    // The row is selected and then clicked, because selecting a row alone does not open its page;
    // only item clicks are connected.
    lst_Common->setCurrentRow(TSettingsSummary::siWatermark);
    CommonItemClick(TSettingsSummary::siWatermark);
    // OpenShownTab is called unless the gallery tab is the current one, in which case the gallery
    // stays.
    if (pgcl_watermark->currentWidget() != pg_template)
        pgcl_watermark->OpenShownTab();
    UpdateSummary();
}
