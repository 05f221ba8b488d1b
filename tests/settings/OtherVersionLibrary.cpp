#include "settings/IProfileManager.h"

#include <QtGlobal>

// A profile library built against the interface before the present one: the loader must
// refuse it before asking it for an object.
extern "C" {
Q_DECL_EXPORT IKoProfileManager* ProfileManagerObj() {
    return nullptr;
}

Q_DECL_EXPORT int ProfileManagerVersion() {
    return ProfileManagerInterfaceVersion - 1;
}
}
