#include "ProfileManager.h"

#include <QtGlobal>

// The library's exports: C names, so that the program finds them by name.
extern "C" {
Q_DECL_EXPORT IKoProfileManager* ProfileManagerObj() {
    return new TKoProfileManager();
}

Q_DECL_EXPORT int ProfileManagerVersion() {
    return ProfileManagerInterfaceVersion;
}
}
