/*
 * Ties the profile bar to the profile manager and the window. Choosing a stored profile applies it
 * through FLinks.Apply, and choosing "Custom" calls ShowCustom. Any SettingsChanged from the hub
 * moves the selector back to "Custom". FIsProfileFill marks changes the controller makes itself,
 * so that refills and quiet selections neither apply a profile nor revert to "Custom". Saving
 * loops until the manager reports spSaved, settling each name clash with the user.
 */
#include "settings/ui/ProfileController.h"

#include "core/Host.h"
#include "core/Utility.h"
#include "core/ui/WindowHub.h"
#include "engine/EngineTexts.h"
#include "settings/IProfileManager.h"
#include "settings/ProfileLibrary.h"
#include "settings/ProfileNames.h"
#include "settings/ui/ProfileBar.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>

namespace {
const QString XmlExt = QStringLiteral(".xml");
} // namespace

// The bar is held by reference and must outlive the controller. A null manager is allowed and is
// checked before each library action.
TProfileController::TProfileController(TProfileBar& bar, IKoProfileManager* manager,
                                       TProfileLinks links, TWindowHub& hub, QObject* parent)
    : QObject(parent), FBar(bar), FManager(manager), FLinks(std::move(links)) {
    connect(FBar.cbb_proFileList, &QComboBox::currentIndexChanged, this,
            &TProfileController::ProFileListChange);
    connect(FBar.btn_saveProfile, &QPushButton::clicked, this,
            &TProfileController::SaveProfileClick);
    connect(FBar.btn_deleteProfile, &QPushButton::clicked, this,
            &TProfileController::DeleteProfileClick);
    connect(&hub, &TWindowHub::SettingsChanged, this, &TProfileController::SetupChanged);
}

bool TProfileController::RequireProfileLibrary() {
    if (FManager)
        return true;
    FLinks.Site.Host->ask(TMsgIcon::Error, QLatin1String(CantLoadProfileManagerText),
                          TMsgButtons::Ok);
    return false;
}

// Without the library the selector holds "Custom" alone; start-up has said why already.
void TProfileController::FillProfileList() {
    const bool filling = FIsProfileFill;
    FIsProfileFill = true;
    FBar.SetNames(FManager ? ProfileNames(FManager->GetProfiles()) : QStringList());
    // A remembered index past the refilled list falls back to "Custom". For example, 5 falls back
    // when the list holds "Custom" plus three names, which are items 0 to 3.
    if (FProfileIdx < 0 || FProfileIdx >= FBar.cbb_proFileList->count())
        FProfileIdx = 0;
    // SetNames left index -1, so this always emits a change. With the flag set, ProFileListChange
    // updates the buttons, and on "Custom" calls ShowCustom, but applies no profile.
    FBar.cbb_proFileList->setCurrentIndex(FProfileIdx);
    FIsProfileFill = filling;
}

void TProfileController::ProFileListChange(int index) {
    if (index < 0)
        return;
    FProfileIdx = index;
    const bool custom = index == TProfileBar::CustomItem;
    FBar.btn_saveProfile->setEnabled(custom);
    FBar.btn_deleteProfile->setEnabled(!custom);
    if (custom) {
        FLinks.ShowCustom();
        return;
    }
    if (!FIsProfileFill)
        Quietly([this] { ApplyProfile(); });
}

void TProfileController::SetupChanged() {
    if (FIsProfileFill || FBar.cbb_proFileList->currentIndex() == TProfileBar::CustomItem)
        return;
    // The change handler then runs for item 0, enabling Save and calling ShowCustom.
    FBar.cbb_proFileList->setCurrentIndex(TProfileBar::CustomItem);
}

void TProfileController::Quietly(const std::function<void()>& work) {
    const bool filling = FIsProfileFill;
    FIsProfileFill = true;
    work();
    FIsProfileFill = filling;
}

// The library's profile of the selected item; empty on "Custom".
std::optional<TProfile> TProfileController::SelectedProfile() const {
    // Item 0 is "Custom". The item's text is looked up again in the manager's list, so a stored
    // name in any case is found.
    if (FProfileIdx < 1 || FProfileIdx >= FBar.cbb_proFileList->count())
        return std::nullopt;
    const QString name = FBar.cbb_proFileList->itemText(FProfileIdx);
    const TProfile* profile = FindProfile(FManager->GetProfiles(), name);
    return profile ? std::optional<TProfile>(*profile) : std::nullopt;
}

void TProfileController::ApplyProfile() {
    if (!RequireProfileLibrary())
        return;
    if (const std::optional<TProfile> selected = SelectedProfile())
        FLinks.Apply(*selected);
}

void TProfileController::SaveProfileClick() {
    if (!RequireProfileLibrary())
        return;
    std::optional<QString> name =
        AskSaveName(FLinks.Site.Parent, *FLinks.Site.Host, FLinks.Site.SkinName(),
                    {QStringLiteral("Save Profile"), QStringLiteral("Profile Name :"),
                     QStringLiteral("Profile name can't be empty"),
                     QStringLiteral("The profile name is to long.")});
    if (!name)
        return;
    const TProfile profile = FLinks.Gather(*name);
    bool overwrite = false;
    for (;;) {
        // The first round does not overwrite. Any answer other than spSaved is treated as a name
        // clash, after which the settled name is saved with overwrite set.
        const TResult<TSaveProfileAnswer> saved = FManager->SaveProfile(*name, profile, overwrite);
        if (!saved.ok()) {
            FLinks.Site.Host->ask(TMsgIcon::Error, QStringLiteral("Failed to save profile"),
                                  TMsgButtons::Ok);
            return;
        }
        if (saved.value() == spSaved)
            return SelectSavedProfile(*name);
        name = SettleProfileName(*name);
        if (!name)
            return;
        overwrite = true;
    }
}

// The name a profile that clashes with a stored one is saved under; empty on "Cancel".
std::optional<QString> TProfileController::SettleProfileName(const QString& name) {
    const QString& folder = FLinks.ProfileFolder;
    const TsameProfileNameDlg::TAnswer answer = AskNameExists(
        FLinks.Site.Parent, FLinks.Site.SkinName(), QStringLiteral("Profile Already Exists"),
        QStringLiteral("The profile already exists : ") + name);
    if (answer == TsameProfileNameDlg::saCancel)
        return std::nullopt;
    // The stored profile's own file, whatever the case of the name typed.
    const TProfile* known = FindProfile(FManager->GetProfiles(), name);
    // Uses the stored spelling. For example, typing "photos" while "Photos" is stored checks
    // "Photos.xml".
    const QString stored = known ? known->Name : name;
    const QString path = folder + stored + XmlExt;
    // Renames when the user chose rename. It also renames when the stored file is missing or
    // cannot be overwritten and the user answers Yes. On No, the name is kept and the save is
    // retried with overwrite set.
    const bool rename = answer == TsameProfileNameDlg::saRename ||
                        (!(QFileInfo(path).isFile() && CanOverwriteFile(path)) &&
                         FLinks.Site.Host->ask(TMsgIcon::Error, EngineText::CantOverwrite(path),
                                               TMsgButtons::YesNo) == TMsgAnswer::Yes);
    return rename ? MakeUniqueName(folder, XmlExt, name, 1, {}) : name;
}

void TProfileController::SelectSavedProfile(const QString& name) {
    FillProfileList();
    // The list is refilled first so that the new name is present. Selecting it quietly keeps the
    // saved set-up from being applied back to the window.
    const int index = FBar.IndexOfName(name);
    if (index >= 0)
        Quietly([&] { FBar.cbb_proFileList->setCurrentIndex(index); });
}

void TProfileController::DeleteProfileClick() {
    if (!RequireProfileLibrary())
        return;
    const std::optional<TProfile> selected = SelectedProfile();
    if (!selected)
        return;
    if (FLinks.Site.Host->ask(TMsgIcon::Question,
                              QStringLiteral("Are you sure to remove the profile?"),
                              TMsgButtons::YesNo) != TMsgAnswer::Yes ||
        !FManager->DeleteProfile(selected->Name).ok())
        return;
    // Resetting the index before the fill makes the refilled selector land on "Custom".
    FProfileIdx = TProfileBar::CustomItem;
    FillProfileList();
}
