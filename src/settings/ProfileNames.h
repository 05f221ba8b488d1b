#pragma once

#include "settings/ProfileData.h"

#include <QStringList>

// The names of the library's list as the profile selector shows them: each once, whatever its
// case, in the one order of profile names.
QStringList ProfileNames(const TProfileListInfo& list);
// The profile of that name, whatever its case; null when there is none.
const TProfile* FindProfile(const TProfileListInfo& list, const QString& name);
