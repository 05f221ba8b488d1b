/*
 * Builds the profile toolbar and converts between the window's settings pages and one profile
 * record. GetProfileInfo gathers each page's settings into a TProfile. ShowProfile writes a
 * profile back into the pages and then refreshes the summary and the preview. The profile
 * controller reaches the form only through the callables handed to it in BuildProfileBar.
 */
#include "mainwindow/MainForm.h"

#include "engine/ui/CorrectionPage.h"
#include "engine/ui/FormatController.h"
#include "engine/ui/FormatPanel.h"
#include "engine/ui/QtHost.h"
#include "geometry/ui/BorderPanel.h"
#include "geometry/ui/ResizePanel.h"
#include "settings/ProfileCorrection.h"
#include "settings/ProfileFormat.h"
#include "settings/ProfileSize.h"
#include "settings/ui/ProfileBar.h"
#include "settings/ui/ProfileController.h"

#include <QStackedWidget>

TDialogSite TMainForm::DialogSite() {
    // The skin name is read through a callable, so a dialog sees the skin that is current when it
    // opens, not the one set when the site was made.
    return {this, FHost.get(), [this] { return FSkinName; }};
}

QToolBar* TMainForm::BuildProfileBar() {
    auto* bar = new TProfileBar;
    TProfileLinks links{DialogSite(), FAppFolders.Profile,
                        [this](const QString& name) { return GetProfileInfo(name); },
                        [this](const TProfile& profile) { ShowProfile(profile); },
                        [this] { FFormatPage->ChooseFormat(FFormatPage->Format()); }};
    FProfiles = new TProfileController(*bar, ProfileManager, std::move(links), *FHub, this);
    return bar;
}

TProfile TMainForm::GetProfileInfo(const QString& name) const {
    const TImageFormat format = FFormatPage->Format();
    TProfile profile;
    profile.Format = format;
    profile.Name = name;
    profile.FormatPointer = GatherProfileFormat(format, gp_format->Values());
    // The resize page's settings, also while PDF output leaves them aside.
    profile.SizePointer = ProfileSize(gp_resize->GetResizeInfo());
    profile.WatermarkPointer = GatherWatermarkInfo(true).value_or(TWatermarkInfo());
    profile.CorrectionPointer = ProfileCorrection(gp_correction->Panel());
    profile.RenamePointer = GatherRenameInfo();
    // A border is stored only while it is switched on. Otherwise BorderPointer stays empty, and
    // ShowProfile passes that empty value on to the border panel.
    if (const TBorderInfo border = gp_border->GatherBorderInfo(); border.ApplyBorder)
        profile.BorderPointer = border;
    return profile;
}

void TMainForm::ShowProfile(const TProfile& profile) {
    // A missing watermark or size part resets its page to the defaults. A missing rename or
    // correction part leaves that page as it was.
    FillWatermarkPanel(profile.WatermarkPointer.value_or(TWatermarkInfo()));
    // The stack index plus one is the summary row of the shown page, so the page on screen is
    // opened again after the watermark panel is filled.
    CommonItemClick(pgcl_Common->currentIndex() + 1);
    if (profile.RenamePointer)
        SetRenameInfo(*profile.RenamePointer);
    gp_resize->SetResizeInfo(profile.SizePointer.value_or(TResizeInfo()));
    if (profile.CorrectionPointer)
        gp_correction->SetPanel(CorrectionSliders(*profile.CorrectionPointer));
    gp_border->SetBorderInfo(profile.BorderPointer);
    // Format values are applied only for selectable formats, and they are written over the panel's
    // current values rather than over a fresh set.
    if (profile.FormatPointer && profile.Format < SelectableFormatCount) {
        TFormatPanelValues values = gp_format->Values();
        ApplyProfileFormat(profile.Format, *profile.FormatPointer, values);
        gp_format->SetValues(values);
        FFormatPage->ChooseFormat(profile.Format);
    }
    UpdateSummary();
    PreviewChange();
}
