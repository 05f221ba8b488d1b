/*
 * Template gallery of the main window: it builds the gallery page, fills it with thumbnail paths
 * from the template manager, and has missing thumbnails drawn by a background queue. It also
 * applies, saves and deletes watermark templates. Saving asks for a name, settles a clash with a
 * stored template (compared without case), stores two forms of the watermark settings, and puts
 * the new thumbnail into the gallery. Applying fills the watermark panel with FIsProfileFill set
 * and then calls ProfileChange once.
 */
#include "mainwindow/UnitMainForm.h"

#include "core/UnitUtility.h"
#include "engine/UnitTImageManager.h"
#include "engine/ui/UnitQtHost.h"
#include "mainwindow/UnitSettingsSummary.h"
#include "settings/ui/UnitSaveNameQuestion.h"
#include "templates/UnitTemplateManager.h"
#include "templates/UnitTemplateThumbQueue.h"
#include "templates/ui/UnitTemplateGallery.h"
#include "watermark/ui/UnitTextWatermarkTab.h"
#include "watermark/ui/UnitWatermarkPanel.h"

#include <QFileInfo>

namespace {
const QString XmlExt = QStringLiteral(".xml");
const QString ThumbExt = QStringLiteral(".jpg");
} // namespace

QWidget* TMainForm::BuildTemplatePage() {
    pg_template = new TTemplateGallery;
    connect(pg_template, &TTemplateGallery::SaveClicked, this, &TMainForm::SaveTemplateClick);
    connect(pg_template, &TTemplateGallery::ApplyClicked, this, &TMainForm::ApplyTemplateClick);
    connect(pg_template, &TTemplateGallery::DeleteClicked, this, &TMainForm::DeleteTemplateClick);
    return pg_template;
}

void TMainForm::FillTemplateGallery() {
    // Without a template manager the gallery is filled with an empty list.
    pg_template->Fill(FTemplateManager ? FTemplateManager->GetTemplateThumbs() : QStringList());
}

void TMainForm::DrawPendingThumbs() {
    if (!FTemplateManager)
        return;
    std::vector<TPendingThumb> pending = FTemplateManager->PendingThumbs();
    // With nothing to draw, no queue is made.
    if (pending.empty())
        return;
    // Any earlier queue is replaced. The reader gives a null image when ImageManager is missing,
    // and vips_thread_shutdown is passed for the workers' libvips thread cleanup.
    FThumbQueue = std::make_unique<TTemplateThumbQueue>(
        FProgramFolder + QStringLiteral("data/default.jpg"),
        [this](const QString& path) {
            return ImageManager ? ImageManager->ReadWatermarkPicture(path) : QImage();
        },
        std::move(pending), &vips_thread_shutdown);
    connect(FThumbQueue.get(), &TTemplateThumbQueue::Drawn, this,
            [this](const QString& path, const QByteArray& jpeg) {
                // The item is put into the gallery only after its thumbnail has been stored.
                if (FTemplateManager && FTemplateManager->StoreThumb(path, jpeg).ok())
                    pg_template->PutItem(path);
            });
}

void TMainForm::ApplyTemplateClick() {
    const QString name = pg_template->SelectedName();
    if (name.isEmpty())
        return;
    // Page changes made while applying are ignored by ProfileChange, and the explicit call
    // afterwards switches the selector to Custom once.
    FIsProfileFill = true;
    ApplyTemplate(name);
    FIsProfileFill = false;
    ProfileChange();
    UpdateSummary();
}

void TMainForm::DeleteTemplateClick() {
    const QString name = pg_template->SelectedName();
    // The question is asked only when a name is selected and a manager exists, and the item is
    // removed only after a successful delete.
    if (!name.isEmpty() && FTemplateManager &&
        FHost->ask(TMsgIcon::Question, QStringLiteral("Are you sure to remove the template?"),
                   TMsgButtons::YesNo) == TMsgAnswer::Yes &&
        FTemplateManager->DeleteTemplate(name).ok())
        pg_template->RemoveSelectedItem();
    // The buttons are updated whatever the outcome, including a cancel.
    pg_template->UpdateTemplateButtons();
}

void TMainForm::SaveTemplateClick() {
    const std::optional<QString> name = AskTemplateName();
    if (name) {
        const TWatermarkInfo stored = GatherWatermarkInfo(true).value_or(TWatermarkInfo());
        const TWatermarkInfo shown = GatherWatermarkInfo(false).value_or(TWatermarkInfo());
        if (FTemplateManager->SaveTemplate(*name, stored, &shown).ok()) {
            // The thumbnail's path is the template folder plus the name plus .jpg.
            pg_template->PutItem(FTemplateManager->Path() + *name + ThumbExt);
            pg_template->SelectTemplateItem(*name);
        } else {
            FHost->ask(TMsgIcon::Error, QStringLiteral("Can't save the template"), TMsgButtons::Ok);
            // After a failed save the gallery is refilled from the manager.
            FillTemplateGallery();
        }
    }
    pg_template->UpdateTemplateButtons();
}

// The name a new template is stored under: asked for, and settled with the user when a
// template of that name (in any case) is stored already. Empty when the user gave up.
std::optional<QString> TMainForm::AskTemplateName() {
    if (!FTemplateManager || FTemplateManager->Path().isEmpty()) {
        FHost->ask(TMsgIcon::Error, QStringLiteral("Can't save the template"), TMsgButtons::Ok);
        return std::nullopt;
    }
    const std::optional<QString> name =
        AskSaveName(this, *FHost, FSkinName,
                    {QStringLiteral("Save template"), QStringLiteral("Tempalte name :"),
                     QStringLiteral("Template file name can't be empty"),
                     QStringLiteral("The template name is to long.")});
    if (!name)
        return std::nullopt;
    const QString folder = FTemplateManager->Path();
    const QString stored = StoredTemplateName(*name);
    // With no clash, the typed name is used as it is.
    if (stored.isEmpty())
        return name;
    switch (AskNameExists(this, FSkinName, QStringLiteral("Template Already Exists"),
                          QStringLiteral("The template already exists: ") + *name)) {
    case TsameProfileNameDlg::saRename:
        return MakeUniqueName(folder, XmlExt, *name, 1, {});
    case TsameProfileNameDlg::saOverwrite:
        // The overwrite check uses the stored spelling of the name, since that is the file on
        // disk.
        if (CanOverwriteFile(folder + stored + XmlExt))
            return name;
        FHost->ask(TMsgIcon::Error, QStringLiteral("Can't overwrite the file"), TMsgButtons::Ok);
        return std::nullopt;
    case TsameProfileNameDlg::saCancel:
        break;
    }
    return std::nullopt;
}

// The stored template's own spelling of the name; empty when no template has that name.
QString TMainForm::StoredTemplateName(const QString& name) const {
    // The comparison ignores case: typing "logo" while "Logo" is stored returns "Logo".
    for (const TTemplateInfo& info : FTemplateManager->TemplateInfos()) {
        if (info.Name.compare(name, Qt::CaseInsensitive) == 0)
            return info.Name;
    }
    // A file on disk that is missing from the manager's list still counts as a clash, under the
    // typed name.
    return QFileInfo::exists(FTemplateManager->Path() + name + XmlExt) ? name : QString();
}

void TMainForm::ApplyTemplate(const QString& name) {
    const TWatermarkInfo* settings =
        FTemplateManager ? FTemplateManager->GetTemplateInfo(name) : nullptr;
    FillWatermarkPanel(settings ? *settings : TWatermarkInfo());
    // The watermark group is selected both in the list and on the pages.
    lst_Common->setCurrentRow(TSettingsSummary::siWatermark);
    CommonItemClick(TSettingsSummary::siWatermark);
    // If the gallery is not the shown tab, the text tab opens when the text watermark is on, and
    // the image tab opens otherwise.
    if (pgcl_watermark->currentWidget() != pg_template)
        pgcl_watermark->setCurrentIndex(pgcl_watermark->TextPage()->IsOn()
                                            ? TWatermarkPanel::TextTab
                                            : TWatermarkPanel::ImageTab);
    UpdateSummary();
}
