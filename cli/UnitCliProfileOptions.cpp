/*
 * Handles --profile, --template, --list-profiles and --list-templates. A listing prints the stored
 * names and ends the run through request.Finished. Otherwise a profile fills the job and rename
 * records, and a template then replaces the job's watermark record, in that order. A plain name is
 * looked up among the user's stored items without regard to case; an argument with a slash or the
 * .xml extension is read as a file.
 */
#include "UnitCliProfileOptions.h"

#include "UnitCliOptions.h"
#include "core/UnitUtility.h"
#include "core/UnitVersion.h"
#include "settings/UnitAppFolders.h"
#include "settings/UnitProfileJob.h"
#include "settings/UnitProfileLibrary.h"
#include "settings/UnitProfileLibraryFolder.h"
#include "settings/UnitProgramInfo.h"
#include "templates/UnitTemplateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {
const QString XmlExt = QStringLiteral(".xml");

void Print(FILE* stream, const QString& text) {
    QTextStream out(stream);
    out << text;
}

// The per-user folders, named as the window names them.
TAppFolders UserFolders() {
    // When the program folder yields no program info, a null pointer is passed on and
    // GetAppFolders decides the folders.
    const std::optional<TProgramInfo> info = LoadProgramInfo(GetProgramFolder()).Info;
    return GetAppFolders(info ? &*info : nullptr);
}

// A stored set-up is named; anything with a folder or the extension is a file.
bool IsFileArgument(const QString& text) {
    // For example, 'web' is a stored name, while 'web.xml' and './web' are files. A backslash does
    // not count as a folder separator here.
    return text.contains(QLatin1Char('/')) || text.endsWith(XmlExt, Qt::CaseInsensitive);
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The names of every ".xml" file of the folder.
QStringList XmlFileNames(const QString& folder) {
    QStringList names;
    // Hidden files are listed too.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        // IsXmlFile chooses the files, and chopping the length of ".xml" leaves the bare name.
        if (IsXmlFile(file))
            names << file.chopped(XmlExt.size());
    }
    return names;
}

// The templates of the folder that read, in name order; the others are named on stderr.
QStringList TemplateNames(const QString& folder) {
    QStringList names;
    for (const QString& name : XmlFileNames(folder)) {
        const TTemplateFileResult file = ReadTemplateFile(folder + name + XmlExt);
        // A template that fails to read is still found by TemplatePath, so --template with its
        // name fails there with the reason.
        if (file.Error.isEmpty())
            names << name;
        else
            Print(stderr, QStringLiteral("orvelle-cli: the template \"%1\" was left out: %2.\n")
                              .arg(name, file.Error));
    }
    // Sorted with the same comparison that profile names use.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareProfileNames(a, b) < 0; });
    return names;
}

// The template file of a name, matched without regard to case as the window matches it.
QString TemplatePath(const QString& folder, const QString& name) {
    const QString exact = folder + name + XmlExt;
    // The exact spelling wins. Only when that file is missing are the stored names scanned, and
    // the first case-insensitive match is taken.
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString& stored : XmlFileNames(folder)) {
        if (SameName(stored, name))
            return folder + stored + XmlExt;
    }
    // An empty path means no match; ApplyTemplate reports it as no template.
    return {};
}

bool ApplyTemplate(const QString& argument, TCliRequest& request, QString& error) {
    const QString path = IsFileArgument(argument) ? QFileInfo(argument).absoluteFilePath()
                                                  : TemplatePath(UserFolders().Templates, argument);
    const TTemplateFileResult file =
        path.isEmpty() ? TTemplateFileResult{} : ReadTemplateFile(path);
    // Existence is checked before readability, so a missing template is reported as absent rather
    // than as a read error.
    if (!file.Exists) {
        error = QStringLiteral("no template \"%1\"").arg(argument);
        return false;
    }
    if (!file.Error.isEmpty()) {
        error = QStringLiteral("the template \"%1\" cannot be read: %2").arg(argument, file.Error);
        return false;
    }
    // The template's watermark replaces the whole record that a profile may have set. A template
    // without settings leaves a default record.
    request.Job.PWMInfo = file.Settings.value_or(TWatermarkInfo{});
    return true;
}

// The profile library, bound as the window binds it; null, with the window's message
// printed, when it is missing or cannot use the profile folder.
IKoProfileManager* BindProfiles(TProfileLibrary& library) {
    // The library is loaded, then initialised with the user's profile folder. If either step
    // fails, the window's text is printed and the result is null.
    if (!library.Load(ProfileLibraryFolder(GetProgramFolder()))) {
        Print(stderr,
              QStringLiteral("orvelle-cli: %1\n").arg(QLatin1String(CantLoadProfileManagerText)));
        return nullptr;
    }
    if (!library.ProfileManager()->InitProfiles(UserFolders().Profile)) {
        Print(stderr,
              QStringLiteral("orvelle-cli: %1\n").arg(QLatin1String(CantInitProfileManagerText)));
        return nullptr;
    }
    return library.ProfileManager();
}

void LoadProfiles(IKoProfileManager& profiles) {
    // Profiles that fail to load are named on stderr but do not stop the run.
    profiles.LoadProfiles();
    for (const QString& why : profiles.LoadErrors())
        Print(stderr, QStringLiteral("orvelle-cli: %1\n").arg(why));
}

std::optional<TProfile> FindProfile(IKoProfileManager& profiles, const QString& argument,
                                    QString& error) {
    if (IsFileArgument(argument)) {
        const QString path = QFileInfo(argument).absoluteFilePath();
        if (!QFileInfo(path).isFile()) {
            error = QStringLiteral("no profile file \"%1\"").arg(argument);
            return std::nullopt;
        }
        QString why;
        QStringList ignored;
        // A profile file is read directly, without loading the stored profiles. Parts the reader
        // does not know come back in ignored.
        std::optional<TProfile> profile = profiles.ReadProfileFile(path, why, ignored);
        if (!profile)
            error = QStringLiteral("the profile \"%1\" cannot be read: %2").arg(argument, why);
        // The ignored parts are printed as warnings even when reading failed and the error is
        // already set.
        for (const QString& part : ignored)
            Print(stderr, QStringLiteral("orvelle-cli: warning: the profile \"%1\": %2 is not "
                                         "known and was ignored.\n")
                              .arg(argument, part));
        return profile;
    }
    // Stored profiles are loaded only for a name lookup. The first case-insensitive match in the
    // list wins.
    LoadProfiles(profiles);
    for (const TProfile& profile : profiles.GetProfiles().ProfileList) {
        if (SameName(profile.Name, argument))
            return profile;
    }
    error = QStringLiteral("no profile \"%1\"").arg(argument);
    return std::nullopt;
}

// Fills the job from the profile; without the library the run ends with exit code 2.
bool ApplyProfile(const QString& argument, TCliRequest& request, QString& error) {
    TProfileLibrary library;
    IKoProfileManager* profiles = BindProfiles(library);
    // The message is already printed, so the run ends through Finished with ceUsage and a
    // successful apply, rather than with a second usage error.
    if (!profiles) {
        request.Finished = ceUsage;
        return true;
    }
    const std::optional<TProfile> profile = FindProfile(*profiles, argument, error);
    if (!profile)
        return false;
    // Fills both the job and the rename record; later groups change single values of them.
    ApplyProfileToJob(*profile, request.Job, request.Rename, QStringLiteral(ORVELLE_TITLE));
    return true;
}

// Prints the stored names; the exit code of the run.
int List(bool profilesWanted, bool templatesWanted) {
    // Profiles print before templates. If the library fails, this returns before any template is
    // printed.
    if (profilesWanted) {
        TProfileLibrary library;
        IKoProfileManager* profiles = BindProfiles(library);
        if (!profiles)
            return ceUsage;
        LoadProfiles(*profiles);
        for (const TProfile& profile : profiles->GetProfiles().ProfileList)
            Print(stdout, profile.Name + QLatin1Char('\n'));
    }
    if (templatesWanted) {
        for (const QString& name : TemplateNames(UserFolders().Templates))
            Print(stdout, name + QLatin1Char('\n'));
    }
    return ceAllWritten;
}
} // namespace

void TCliProfileOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FProfile);
    parser.addOption(FTemplate);
    parser.addOption(FListProfiles);
    parser.addOption(FListTemplates);
}

bool TCliProfileOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                               QString& error) {
    // Listing takes precedence: --profile and --template are then ignored, and the run ends with
    // List's exit code.
    if (parser.isSet(FListProfiles) || parser.isSet(FListTemplates)) {
        request.Finished = List(parser.isSet(FListProfiles), parser.isSet(FListTemplates));
        return true;
    }
    if (parser.isSet(FProfile) && !ApplyProfile(parser.value(FProfile), request, error))
        return false;
    // A run already ended by a failed library skips the template. Otherwise the template applies
    // after the profile, so its watermark wins.
    if (request.Finished || !parser.isSet(FTemplate))
        return true;
    return ApplyTemplate(parser.value(FTemplate), request, error);
}
