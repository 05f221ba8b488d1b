/*
 * Builds the selector's name list and looks profiles up by name, with both matching names without
 * regard to case.
 */
#include "settings/ProfileNames.h"

#include <algorithm>

QStringList ProfileNames(const TProfileListInfo& list) {
    QStringList names;
    for (const TProfile& profile : list.ProfileList) {
        // The first spelling met is kept, so "photos" following "Photos" is left out. The check
        // scans the names kept so far.
        const bool known = std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
            return name.compare(profile.Name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            names << profile.Name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareProfileNames(a, b) < 0; });
    return names;
}

// The first matching profile wins. The pointer points into list.ProfileList and stays valid only
// while that vector is unchanged.
const TProfile* FindProfile(const TProfileListInfo& list, const QString& name) {
    const auto found = std::find_if(list.ProfileList.cbegin(), list.ProfileList.cend(),
                                    [&](const TProfile& profile) {
                                        return profile.Name.compare(name, Qt::CaseInsensitive) == 0;
                                    });
    return found == list.ProfileList.cend() ? nullptr : &*found;
}
