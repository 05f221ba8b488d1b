/*
 * Loads the profile library in the same steps as the result-returning loader but reports through a
 * bool. The failure message is kept in FError, and a successful load clears it.
 */
#include "settings/UnitProfileLibrary.h"

#include "core/UnitUtility.h"

#include <QFileInfo>

bool TProfileLibrary::Load(const QString& folder) {
    // Resetting first leaves the manager null after any failed step.
    FManager.reset();
    const QString path = IncludeTrailingSlash(folder) + QLatin1String(ProfileLibraryFileName);
    if (!QFileInfo(path).isFile())
        return Fail(QStringLiteral("\"%1\" does not exist").arg(path));
    FLibrary.setFileName(path);
    if (!FLibrary.load())
        return Fail(FLibrary.errorString());
    const auto version =
        reinterpret_cast<TProfileManagerVersion>(FLibrary.resolve(ProfileManagerVersionSymbol));
    if (!version || version() != ProfileManagerInterfaceVersion)
        return Fail(QStringLiteral("\"%1\" is of another version").arg(path));
    const auto create =
        reinterpret_cast<TProfileManagerObj>(FLibrary.resolve(ProfileManagerObjSymbol));
    if (create)
        FManager.reset(create());
    if (!FManager)
        return Fail(QStringLiteral("\"%1\" gives no profile manager").arg(path));
    FError.clear();
    return true;
}

// Stores the message and returns false, so each failing step ends with a single return.
bool TProfileLibrary::Fail(const QString& error) {
    FError = error;
    return false;
}
