#pragma once

#include "settings/IProfileManager.h"

#include <QLibrary>
#include <QString>

#include <memory>

inline constexpr const char* ProfileLibraryFileName = "ProfileManager.so";
inline constexpr const char* CantLoadProfileManagerText = "Can't load ProfileManager.dll";
inline constexpr const char* CantInitProfileManagerText = "Can't init ProfileManager";

// The profile library, found in a given folder (the program's own) and bound at run time.
class TProfileLibrary {
public:
    // Fails when the library is missing, cannot be loaded, is of another interface version or
    // gives no object; the program then runs without profiles.
    TResult<> Load(const QString& folder);
    // Null when not loaded.
    IKoProfileManager* ProfileManager() const { return FManager.get(); }

private:
    QLibrary FLibrary;
    std::unique_ptr<IKoProfileManager> FManager; // released before the library
};
