/*
 * Builds the watermark page around the watermark panel, whose first tab is the template gallery,
 * and links the panel and its on-preview editor to the rest of the window. The editor is active
 * only while the watermark page is the shown page of the settings stack. Panel and editor changes
 * start a preview update. Picture choice, picture reading and error messages reach the panel
 * through callables.
 */
#include "mainwindow/MainForm.h"

#include "core/Utility.h"
#include "core/ui/WindowHub.h"
#include "engine/ImageManager.h"
#include "engine/ui/QtHost.h"
#include "preview/ui/PreviewView.h"
#include "rename/PicInfoManager.h"
#include "rename/ui/WildcardMenu.h"
#include "settings/ui/ProfileController.h"
#include "watermark/ui/WatermarkEditor.h"
#include "watermark/ui/WatermarkPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStackedWidget>
#include <QVBoxLayout>

QWidget* TMainForm::BuildWatermarkPage() {
    pgcl_watermark = new TWatermarkPanel;
    // BuildTemplatePage also creates FTemplates, so the gallery is added as the first tab.
    pgcl_watermark->addTab(BuildTemplatePage(), QStringLiteral("Templates"));
    pg_Watermark = new QWidget;
    pg_Watermark->setObjectName(QStringLiteral("pg_Watermark"));
    auto* layout = new QVBoxLayout(pg_Watermark);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pgcl_watermark, 1);
    return pg_Watermark;
}

// After the preview's view exists: the editor takes the view's events.
void TMainForm::ConnectWatermark(TPreviewView& view) {
    pgcl_watermark->SetPictureServices(
        [this] { return ChooseWatermarkPicture(); },
        [this](const QString& path) {
            // Without ImageManager an empty image is returned.
            return ImageManager ? ImageManager->ReadWatermarkPicture(path) : QImage();
        },
        [this](const QString& text) { FHost->ask(TMsgIcon::Error, text, TMsgButtons::Ok); });
    FEditor = new TWatermarkEditor(view, *pgcl_watermark, this);
    // Set once here, because currentChanged fires only on later page switches.
    FEditor->SetActive(pgcl_Common->currentWidget() == pg_Watermark);
    connect(pgcl_Common, &QStackedWidget::currentChanged, this,
            [this] { FEditor->SetActive(pgcl_Common->currentWidget() == pg_Watermark); });
    connect(pgcl_watermark, &TWatermarkPanel::Changed, FHub, &TWindowHub::SettingsChanged);
    connect(pgcl_watermark, &TWatermarkPanel::ScaleFinished, this, &TMainForm::PreviewChange);
    connect(FEditor, &TWatermarkEditor::Edited, this, &TMainForm::PreviewChange);
    // An edit on the preview also marks the profile setup as changed.
    connect(FEditor, &TWatermarkEditor::Edited, FProfiles, &TProfileController::SetupChanged);
    // qOverload selects the update() that takes no arguments.
    connect(FEditor, &TWatermarkEditor::Repaint, &view, qOverload<>(&QWidget::update));
}

void TMainForm::BuildWatermarkMenus() {
    pgcl_watermark->FillWildcardMenu(
        [this](QMenu& menu) { BuildWildcardMenu(menu, *FPicInfoManager); });
}

QString TMainForm::ChooseWatermarkPicture() {
    // Until the user picks a folder of their own, the dialog opens in the program's images
    // folder, made when missing.
    if (!QFileInfo(FWatermarkImageDir).isDir()) {
        FWatermarkImageDir = FAppFolders.Images;
        ForceFolders(FWatermarkImageDir);
    }
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open"), FWatermarkImageDir, FImageFilter.join(QStringLiteral(";;")));
    if (!file.isEmpty())
        FWatermarkImageDir = QFileInfo(file).absolutePath();
    return file;
}

void TMainForm::FillWatermarkPanel(const TWatermarkInfo& info) {
    pgcl_watermark->Fill(info);
    PreviewChange();
}
