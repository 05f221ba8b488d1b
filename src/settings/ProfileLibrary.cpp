/*
 * Binds the profile library at run time. It checks the interface version through one exported
 * function and then obtains the manager object from a second one. Each failing step returns its
 * own message.
 */
#include "settings/ProfileLibrary.h"

#include "core/Utility.h"

#include <QFileInfo>

TResult<> TProfileLibrary::Load(const QString& folder) {
    // Dropping any earlier manager first means that a failed load leaves ProfileManager() null.
    FManager.reset();
    const QString path = IncludeTrailingSlash(folder) + QLatin1String(ProfileLibraryFileName);
    if (!QFileInfo(path).isFile())
        return TFailure{QStringLiteral("\"%1\" does not exist").arg(path)};
    FLibrary.setFileName(path);
    if (!FLibrary.load())
        return TFailure{FLibrary.errorString()};
    const auto version =
        reinterpret_cast<TProfileManagerVersion>(FLibrary.resolve(ProfileManagerVersionSymbol));
    // A library without the version export is reported the same way as one with a mismatched
    // version.
    if (!version || version() != ProfileManagerInterfaceVersion)
        return TFailure{QStringLiteral("\"%1\" is of another version").arg(path)};
    const auto create =
        reinterpret_cast<TProfileManagerObj>(FLibrary.resolve(ProfileManagerObjSymbol));
    if (create)
        FManager.reset(create());
    if (!FManager)
        return TFailure{QStringLiteral("\"%1\" gives no profile manager").arg(path)};
    return {};
}
