#pragma once

#include "core/Result.h"
#include "settings/ProfileData.h"

#include <QString>
#include <QStringList>

// Answers of SaveProfile that are not failures.
enum TSaveProfileAnswer : quint8 {
    spSaved = 0,
    spExists = 1 // a profile of that name exists; call again with overwrite to replace it
};

// The profile library's object. Each profile lives in the folder given to InitProfiles as the
// file named Name + ".xml"; names are compared without regard to case.
class IKoProfileManager {
public:
    virtual ~IKoProfileManager() = default;

    // Creates the folder when missing; fails when it cannot be used.
    virtual TResult<> InitProfiles(const QString& folder) = 0;
    virtual void CloseProfiles() = 0;
    // Reads every profile file of the folder; unreadable ones are left out (LoadErrors).
    virtual void LoadProfiles() = 0;
    // Fails, with the reason, when the name cannot be stored (empty, too long, not a file
    // name) or the file could not be written; nothing changes then.
    virtual TResult<TSaveProfileAnswer> SaveProfile(const QString& name, TProfile profile,
                                                    bool overwrite) = 0;
    // Fails unless the profile is gone.
    virtual TResult<> DeleteProfile(const QString& name) = 0;
    // Reflects every save and delete at once; valid until the next one.
    virtual const TProfileListInfo& GetProfiles() const = 0;

    // Why files were left out by the last LoadProfiles.
    virtual QStringList LoadErrors() const = 0;
    // One profile file read from anywhere (the command line's --profile FILE); its name is the
    // file's base name. Elements and attributes the reader does not take are named in ignored.
    virtual TResult<TProfile> ReadProfileFile(const QString& path, QStringList& ignored) const = 0;
};

// The library's exports, resolved by name at run time.
using TProfileManagerObj = IKoProfileManager* (*)(); // a new object owned by the caller
using TProfileManagerVersion = int (*)();

inline constexpr const char* ProfileManagerObjSymbol = "ProfileManagerObj";
inline constexpr const char* ProfileManagerVersionSymbol = "ProfileManagerVersion";
// Raised whenever this interface or the records it carries change.
inline constexpr int ProfileManagerInterfaceVersion = 4;
