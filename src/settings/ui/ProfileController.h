#pragma once

#include "settings/ProfileData.h"
#include "settings/ui/SaveNameQuestion.h"

#include <QObject>

#include <functional>
#include <optional>

class IKoProfileManager;
class TProfileBar;
class TWindowHub;

// What the profile bar needs of the window: the pages' set-up as a profile and back.
struct TProfileLinks {
    TDialogSite Site;
    QString ProfileFolder; // where the library stores the profiles, with a trailing separator
    // The set-up of every page as a profile of that name.
    std::function<TProfile(const QString& name)> Gather;
    // Writes a stored profile into the pages and shows it.
    std::function<void(const TProfile& profile)> Apply;
    // "Custom" was chosen: the pages show the set-up as the user made it.
    std::function<void()> ShowCustom;
};

// The profile bar's logic: the selector's item 0 is "Custom", the set-up as the user made it;
// choosing a stored profile writes it into the pages; any change of the set-up returns the
// selector to "Custom".
class TProfileController : public QObject {
    Q_OBJECT
public:
    // Without a library (null manager) the selector holds "Custom" alone.
    TProfileController(TProfileBar& bar, IKoProfileManager* manager, TProfileLinks links,
                       TWindowHub& hub, QObject* parent = nullptr);

    // The library is closed: the bar works without it from now on.
    void ReleaseManager() { FManager = nullptr; }
    void FillProfileList();
    // A setting changed: the selector returns to "Custom", unless a profile is being applied.
    void SetupChanged();
    // Writes into the pages without leaving the selected profile.
    void Quietly(const std::function<void()>& work);
    void SaveProfileClick();
    void DeleteProfileClick();

private:
    void ProFileListChange(int index);
    bool RequireProfileLibrary();
    std::optional<TProfile> SelectedProfile() const;
    void ApplyProfile();
    std::optional<QString> SettleProfileName(const QString& name);
    void SelectSavedProfile(const QString& name);

    TProfileBar& FBar;
    IKoProfileManager* FManager; // owned by the window's profile library
    TProfileLinks FLinks;
    int FProfileIdx = 0;         // the selected item of the selector
    bool FIsProfileFill = false; // the selector or a profile is being written into the pages
};
