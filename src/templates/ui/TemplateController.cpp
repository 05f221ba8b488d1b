/*
 * Connects the gallery's Save, Apply and Delete clicks to the template store. Saving gathers the
 * watermark tabs' set-up and stores it under a name settled with the user. Applying writes a
 * stored set-up back into the tabs. Deleting asks first and drops the item only when the store
 * succeeds. Missing thumbnails are drawn by a queue this controller owns, and each one reaches
 * ThumbDrawn, which stores it and puts it in the gallery. Each action checks FManager, directly
 * or, for saving, through AskTemplateName.
 */
#include "templates/ui/TemplateController.h"

#include "core/Host.h"
#include "core/Utility.h"
#include "core/ui/WindowHub.h"
#include "templates/TemplateManager.h"
#include "templates/TemplateThumbQueue.h"
#include "templates/ui/TemplateGallery.h"

#include <QFileInfo>

namespace {
// A template named Logo is kept as Logo.xml, with its thumbnail as Logo.jpg, both in the manager's
// folder.
const QString XmlExt = QStringLiteral(".xml");
const QString ThumbExt = QStringLiteral(".jpg");
} // namespace

TTemplateController::TTemplateController(TTemplateGallery& gallery, TKoTemplateManager* manager,
                                         TTemplateLinks links, TWindowHub& hub, QObject* parent)
    : QObject(parent), FGallery(gallery), FManager(manager), FLinks(std::move(links)), FHub(hub) {
    connect(&FGallery, &TTemplateGallery::SaveClicked, this,
            &TTemplateController::SaveTemplateClick);
    connect(&FGallery, &TTemplateGallery::ApplyClicked, this,
            &TTemplateController::ApplyTemplateClick);
    connect(&FGallery, &TTemplateGallery::DeleteClicked, this,
            &TTemplateController::DeleteTemplateClick);
}

TTemplateController::~TTemplateController() = default;

// The queue is destroyed before the pointer is cleared, which also disconnects its Drawn signal,
// so no thumbnail arrives after the manager is gone.
void TTemplateController::ReleaseManager() {
    FThumbQueue.reset();
    FManager = nullptr;
}

void TTemplateController::FillTemplateGallery() {
    FGallery.Fill(FManager ? FManager->GetTemplateThumbs() : QStringList());
}

void TTemplateController::DrawPendingThumbs() {
    if (!FManager)
        return;
    // With nothing pending no queue is made, and a queue from an earlier call is kept.
    std::vector<TPendingThumb> pending = FManager->PendingThumbs();
    if (pending.empty())
        return;
    FThumbQueue = std::make_unique<TTemplateThumbQueue>(FLinks.DefaultPicture, FLinks.ReadPicture,
                                                        std::move(pending), FLinks.WorkerEnds);
    connect(FThumbQueue.get(), &TTemplateThumbQueue::Drawn, this, &TTemplateController::ThumbDrawn);
}

void TTemplateController::ThumbDrawn(const QString& path, const QByteArray& jpeg) {
    // A thumbnail shows only after the store accepts it. PutItem then replaces the item of the
    // same name, compared without case, or appends one.
    if (FManager && FManager->StoreThumb(path, jpeg).ok())
        FGallery.PutItem(path);
}

void TTemplateController::ApplyTemplate(const QString& name) {
    const TWatermarkInfo* settings = FManager ? FManager->GetTemplateInfo(name) : nullptr;
    FLinks.ShowWatermark(settings ? *settings : TWatermarkInfo());
}

// Applying is a change of the set-up: the profile selector returns to "Custom".
void TTemplateController::ApplyTemplateClick() {
    const QString name = FGallery.SelectedName();
    if (name.isEmpty())
        return;
    ApplyTemplate(name);
    Q_EMIT FHub.SettingsChanged();
}

void TTemplateController::DeleteTemplateClick() {
    const QString name = FGallery.SelectedName();
    // The conditions stop at the first false one: the question is asked only with a selection and
    // a manager, deletion follows only a Yes, and the item goes only when deletion succeeded.
    if (!name.isEmpty() && FManager &&
        FLinks.Site.Host->ask(TMsgIcon::Question,
                              QStringLiteral("Are you sure to remove the template?"),
                              TMsgButtons::YesNo) == TMsgAnswer::Yes &&
        FManager->DeleteTemplate(name).ok())
        FGallery.RemoveSelectedItem();
    FGallery.UpdateTemplateButtons();
}

void TTemplateController::SaveTemplateClick() {
    const std::optional<QString> name = AskTemplateName();
    if (name) {
        // The raw set-up, with wildcards as typed, is what gets stored, and the replaced one is
        // passed as the shown set-up. A failed gather gives a default set-up.
        const TWatermarkInfo stored = FLinks.GatherWatermark(true).value_or(TWatermarkInfo());
        const TWatermarkInfo shown = FLinks.GatherWatermark(false).value_or(TWatermarkInfo());
        // FManager is not checked here because AskTemplateName returns a name only when a manager
        // with a folder exists.
        if (FManager->SaveTemplate(*name, stored, &shown).ok()) {
            FGallery.PutItem(FManager->Path() + *name + ThumbExt);
            FGallery.SelectTemplateItem(*name);
        } else {
            CantSave();
            // After a failed save the gallery is refilled from the store, so it lists what is
            // actually stored.
            FillTemplateGallery();
        }
    }
    FGallery.UpdateTemplateButtons();
}

void TTemplateController::CantSave() {
    FLinks.Site.Host->ask(TMsgIcon::Error, QStringLiteral("Can't save the template"),
                          TMsgButtons::Ok);
}

// The name a new template is stored under: asked for, and settled with the user when a
// template of that name (in any case) is stored already. Empty when the user gave up.
std::optional<QString> TTemplateController::AskTemplateName() {
    if (!FManager || FManager->Path().isEmpty()) {
        CantSave();
        return std::nullopt;
    }
    const std::optional<QString> name =
        AskSaveName(FLinks.Site.Parent, *FLinks.Site.Host, FLinks.Site.SkinName(),
                    {QStringLiteral("Save template"), QStringLiteral("Tempalte name :"),
                     QStringLiteral("Template file name can't be empty"),
                     QStringLiteral("The template name is to long.")});
    if (!name)
        return std::nullopt;
    const QString folder = FManager->Path();
    const QString stored = StoredTemplateName(*name);
    // When no template has the name in any case, the name is used as typed.
    if (stored.isEmpty())
        return name;
    switch (AskNameExists(FLinks.Site.Parent, FLinks.Site.SkinName(),
                          QStringLiteral("Template Already Exists"),
                          QStringLiteral("The template already exists: ") + *name)) {
    case TsameProfileNameDlg::saRename:
        return MakeUniqueName(folder, XmlExt, *name, 1, {});
    case TsameProfileNameDlg::saOverwrite:
        // The check is made on the stored spelling's file, but the typed name is returned. On a
        // refusal nothing is saved.
        if (CanOverwriteFile(folder + stored + XmlExt))
            return name;
        FLinks.Site.Host->ask(TMsgIcon::Error, QStringLiteral("Can't overwrite the file"),
                              TMsgButtons::Ok);
        return std::nullopt;
    case TsameProfileNameDlg::saCancel:
        break;
    }
    return std::nullopt;
}

// The stored template's own spelling of the name; empty when no template has that name.
QString TTemplateController::StoredTemplateName(const QString& name) const {
    // Case is ignored and the stored spelling is returned: typed logo with a stored Logo gives
    // Logo.
    for (const TTemplateInfo& info : FManager->TemplateInfos()) {
        if (info.Name.compare(name, Qt::CaseInsensitive) == 0)
            return info.Name;
    }
    // A file of exactly that name in the folder counts too, even when the store's list lacks it.
    return QFileInfo::exists(FManager->Path() + name + XmlExt) ? name : QString();
}
