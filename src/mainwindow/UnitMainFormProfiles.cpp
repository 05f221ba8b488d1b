/*
 * Profile bar of the main window: it fills the selector from the profile library, applies a chosen
 * profile to the settings pages, saves the current pages as a named profile and deletes one.
 * FIsProfileFill guards the code's own changes to the selector or the pages. While it is set,
 * ProFileListChange does not apply a profile again and ProfileChange does not switch the selector
 * to the Custom item. FProfileIdx remembers the selected item across refills of the list. Saving
 * loops until the library stores the profile, fails, or the user cancels the name clash.
 */
#include "mainwindow/UnitMainForm.h"

#include "core/UnitUtility.h"
#include "engine/UnitConvertTrigger.h"
#include "engine/UnitEngineTexts.h"
#include "engine/ui/UnitCorrectionPage.h"
#include "engine/ui/UnitQtHost.h"
#include "geometry/ui/UnitBorderPanel.h"
#include "geometry/ui/UnitResizePanel.h"
#include "mainwindow/UnitFormatPanel.h"
#include "settings/UnitIProfileManager.h"
#include "settings/UnitProfileCorrection.h"
#include "settings/UnitProfileFormat.h"
#include "settings/UnitProfileLibrary.h"
#include "settings/UnitProfileNames.h"
#include "settings/UnitProfileSize.h"
#include "settings/ui/UnitProfileBar.h"
#include "settings/ui/UnitSaveNameQuestion.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>

namespace {
const QString XmlExt = QStringLiteral(".xml");
} // namespace

QToolBar* TMainForm::BuildProfileBar() {
    tb_profile = new TProfileBar;
    // Both user picks and programmatic setCurrentIndex calls reach ProFileListChange through this
    // signal.
    connect(tb_profile->cbb_proFileList, &QComboBox::currentIndexChanged, this,
            &TMainForm::ProFileListChange);
    connect(tb_profile->btn_saveProfile, &QPushButton::clicked, this, &TMainForm::SaveProfileClick);
    connect(tb_profile->btn_deleteProfile, &QPushButton::clicked, this,
            &TMainForm::DeleteProfileClick);
    return tb_profile;
}

// Reports whether the library is loaded and tells the user when it is not.
bool TMainForm::RequireProfileLibrary() {
    if (ProfileManager)
        return true;
    FHost->ask(TMsgIcon::Error, QLatin1String(CantLoadProfileManagerText), TMsgButtons::Ok);
    return false;
}

// Without the library the selector holds "Custom" alone; start-up has said why already.
void TMainForm::FillProfileList() {
    // The previous flag value is restored rather than cleared, so an outer guard stays in place
    // after this call.
    const bool filling = FIsProfileFill;
    FIsProfileFill = true;
    tb_profile->SetNames(ProfileManager ? ProfileNames(ProfileManager->GetProfiles())
                                        : QStringList());
    // An index out of range, such as one left after the list shrank, falls back to item 0.
    if (FProfileIdx < 0 || FProfileIdx >= tb_profile->cbb_proFileList->count())
        FProfileIdx = 0;
    tb_profile->cbb_proFileList->setCurrentIndex(FProfileIdx);
    FIsProfileFill = filling;
}

void TMainForm::ProFileListChange(int index) {
    // Index -1 arrives when the combo box is emptied.
    if (index < 0)
        return;
    FProfileIdx = index;
    const bool custom = index == TProfileBar::CustomItem;
    // Saving is offered only on the Custom item and deleting only on a stored profile.
    tb_profile->btn_saveProfile->setEnabled(custom);
    tb_profile->btn_deleteProfile->setEnabled(!custom);
    if (custom) {
        FormatButtonClick(FFormat);
        return;
    }
    // A user pick is applied with the guard set, so the page changes it causes do not switch the
    // selector back to Custom.
    if (!FIsProfileFill) {
        FIsProfileFill = true;
        ApplyProfile();
        FIsProfileFill = false;
        UpdateSummary();
    }
    PreviewChange();
}

void TMainForm::ProfileChange() {
    // Code-driven changes and a selector already on Custom leave everything as it is.
    if (FIsProfileFill || tb_profile->cbb_proFileList->currentIndex() == TProfileBar::CustomItem)
        return;
    tb_profile->cbb_proFileList->setCurrentIndex(TProfileBar::CustomItem);
    UpdateSummary();
}

TProfile TMainForm::GetProfileInfo(const QString& name) const {
    TConvertRequest request;
    GatherPageRecords(request);
    TProfile profile;
    profile.Format = FFormat;
    profile.Name = name;
    profile.FormatPointer = GatherProfileFormat(FFormat, gp_format->Values());
    // The resize page's settings, also while PDF output leaves them aside.
    profile.SizePointer = ProfileSize(gp_resize->GetResizeInfo());
    profile.WatermarkPointer = request.Watermark.value_or(TWatermarkInfo());
    profile.CorrectionPointer = ProfileCorrection(gp_correction->Panel());
    profile.RenamePointer = GatherRenameInfo();
    // The border goes into the profile only when ApplyBorder is set; otherwise the profile keeps
    // no border.
    if (request.Border && request.Border->ApplyBorder)
        profile.BorderPointer = request.Border;
    return profile;
}

// The library's profile of the selected item; empty on "Custom".
std::optional<TProfile> TMainForm::SelectedProfile() const {
    // Any index below 1 gives no profile.
    if (FProfileIdx < 1 || FProfileIdx >= tb_profile->cbb_proFileList->count())
        return std::nullopt;
    const QString name = tb_profile->cbb_proFileList->itemText(FProfileIdx);
    const TProfile* profile = FindProfile(ProfileManager->GetProfiles(), name);
    // A copy is returned, so the caller does not hold a pointer into the library's list.
    return profile ? std::optional<TProfile>(*profile) : std::nullopt;
}

void TMainForm::ApplyProfile() {
    if (!RequireProfileLibrary())
        return;
    const std::optional<TProfile> selected = SelectedProfile();
    if (!selected)
        return;
    const TProfile& profile = *selected;
    // A profile without watermark settings resets the panel to a default TWatermarkInfo.
    FillWatermarkPanel(profile.WatermarkPointer.value_or(TWatermarkInfo()));
    CommonItemClick(pgcl_Common->currentIndex() + 1);
    if (profile.RenamePointer)
        SetRenameInfo(*profile.RenamePointer);
    gp_resize->SetResizeInfo(profile.SizePointer.value_or(TResizeInfo()));
    if (profile.CorrectionPointer)
        gp_correction->SetPanel(CorrectionSliders(*profile.CorrectionPointer));
    // BorderPointer is passed as it is, so a profile without a border also sets an empty one.
    gp_border->SetBorderInfo(profile.BorderPointer);
    // The format is applied only if the profile has format settings and its format is below
    // SelectableFormatCount.
    if (profile.FormatPointer && profile.Format < SelectableFormatCount) {
        TFormatPanelValues values = gp_format->Values();
        ApplyProfileFormat(profile.Format, *profile.FormatPointer, values);
        gp_format->SetValues(values);
        FormatButtonClick(profile.Format);
    }
}

void TMainForm::SaveProfileClick() {
    if (!RequireProfileLibrary())
        return;
    std::optional<QString> name =
        AskSaveName(this, *FHost, FSkinName,
                    {QStringLiteral("Save Profile"), QStringLiteral("Profile Name :"),
                     QStringLiteral("Profile name can't be empty"),
                     QStringLiteral("The profile name is to long.")});
    // No name means the user cancelled the question.
    if (!name)
        return;
    const TProfile profile = GetProfileInfo(*name);
    bool overwrite = false;
    // The first try does not overwrite. After a clash, SettleProfileName returns either the same
    // name or a unique one, and the next try overwrites. The loop ends on success, on an error, or
    // on a cancel.
    for (;;) {
        const TResult<TSaveProfileAnswer> saved =
            ProfileManager->SaveProfile(*name, profile, overwrite);
        if (!saved.ok()) {
            FHost->ask(TMsgIcon::Error, QStringLiteral("Failed to save profile"), TMsgButtons::Ok);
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
std::optional<QString> TMainForm::SettleProfileName(const QString& name) {
    const QString folder = FAppFolders.Profile;
    const TsameProfileNameDlg::TAnswer answer =
        AskNameExists(this, FSkinName, QStringLiteral("Profile Already Exists"),
                      QStringLiteral("The profile already exists : ") + name);
    if (answer == TsameProfileNameDlg::saCancel)
        return std::nullopt;
    // The stored profile's own file, whatever the case of the name typed.
    const TProfile* known = FindProfile(ProfileManager->GetProfiles(), name);
    const QString stored = known ? known->Name : name;
    const QString path = folder + stored + XmlExt;
    // The name is replaced when the user chose Rename. It is also replaced when the stored file is
    // missing or cannot be overwritten and the user answers Yes. Otherwise the typed name is kept.
    const bool rename = answer == TsameProfileNameDlg::saRename ||
                        (!(QFileInfo(path).isFile() && CanOverwriteFile(path)) &&
                         FHost->ask(TMsgIcon::Error, EngineText::CantOverwrite(path),
                                    TMsgButtons::YesNo) == TMsgAnswer::Yes);
    return rename ? MakeUniqueName(folder, XmlExt, name, 1, {}) : name;
}

void TMainForm::SelectSavedProfile(const QString& name) {
    FillProfileList();
    // The guard keeps setCurrentIndex from applying the profile that was just saved.
    FIsProfileFill = true;
    const int index = tb_profile->IndexOfName(name);
    if (index >= 0)
        tb_profile->cbb_proFileList->setCurrentIndex(index);
    FIsProfileFill = false;
}

void TMainForm::DeleteProfileClick() {
    if (!RequireProfileLibrary())
        return;
    const std::optional<TProfile> selected = SelectedProfile();
    if (!selected)
        return;
    const QString name = selected->Name;
    if (FHost->ask(TMsgIcon::Question, QStringLiteral("Are you sure to remove the profile?"),
                   TMsgButtons::YesNo) != TMsgAnswer::Yes ||
        !ProfileManager->DeleteProfile(name).ok())
        return;
    // After a delete the selector goes to the Custom item before the list is refilled.
    FProfileIdx = TProfileBar::CustomItem;
    FillProfileList();
}
