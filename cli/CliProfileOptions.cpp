#include "CliProfileOptions.h"

#include "CliOptions.h"
#include "core/Utility.h"
#include "core/Version.h"
#include "imageio/ImageLoader.h"
#include "settings/AppFolders.h"
#include "settings/ProfileJob.h"
#include "settings/ProfileLibrary.h"
#include "settings/ProfileLibraryFolder.h"
#include "settings/ProgramInfo.h"
#include "templates/TemplateFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace {
const QString XmlExt = QStringLiteral(".xml");
// A file written by hand may hold any number of unknown parts; a few tell the user enough.
constexpr qsizetype IgnoredPartsShown = 5;

void Print(FILE* stream, const QString& text) {
    QTextStream out(stream);
    out << text;
}

// The per-user folders, named as the window names them.
TAppFolders UserFolders() {
    const TResult<TProgramInfo> info = LoadProgramInfo(GetProgramFolder());
    return GetAppFolders(info.ok() ? &info.value() : nullptr);
}

// A stored set-up is named; anything with a folder or the extension is a file.
bool IsFileArgument(const QString& text) {
    return text.contains(QLatin1Char('/')) || text.endsWith(XmlExt, Qt::CaseInsensitive);
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The names of every ".xml" file of the folder.
QStringList XmlFileNames(const QString& folder) {
    QStringList names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        if (IsXmlFile(file))
            names << file.chopped(XmlExt.size());
    }
    return names;
}

// The templates of the folder that read, in name order; the others are named on stderr.
QStringList TemplateNames(const QString& folder) {
    QStringList names;
    for (const QString& name : XmlFileNames(folder)) {
        const TResult<std::optional<TWatermarkInfo>> file =
            ReadTemplateFile(folder + name + XmlExt);
        if (file.ok())
            names << name;
        else
            Print(stderr, QStringLiteral("orvelle-cli: the template \"%1\" was left out: %2.\n")
                              .arg(name, file.error()));
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return CompareProfileNames(a, b) < 0; });
    return names;
}

// The template file of a name, matched without regard to case as the window matches it.
QString TemplatePath(const QString& folder, const QString& name) {
    const QString exact = folder + name + XmlExt;
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString& stored : XmlFileNames(folder)) {
        if (SameName(stored, name))
            return folder + stored + XmlExt;
    }
    return {};
}

TResult<> ApplyTemplate(const QString& argument, TCliRequest& request) {
    const QString path = IsFileArgument(argument) ? QFileInfo(argument).absoluteFilePath()
                                                  : TemplatePath(UserFolders().Templates, argument);
    const TFailure missing{QStringLiteral("no template \"%1\"").arg(argument)};
    if (path.isEmpty())
        return missing;
    const TResult<std::optional<TWatermarkInfo>> file = ReadTemplateFile(path);
    if (!file.ok())
        return TFailure{
            QStringLiteral("the template \"%1\" cannot be read: %2").arg(argument, file.error())};
    if (!file.value())
        return missing;
    request.Job.PWMInfo = *file.value();
    return {};
}

// The profile library, bound as the window binds it; null, with the window's message
// printed, when it is missing or cannot use the profile folder.
IKoProfileManager* BindProfiles(TProfileLibrary& library) {
    if (!library.Load(ProfileLibraryFolder(GetProgramFolder())).ok()) {
        Print(stderr,
              QStringLiteral("orvelle-cli: %1\n").arg(QLatin1String(CantLoadProfileManagerText)));
        return nullptr;
    }
    if (!library.ProfileManager()->InitProfiles(UserFolders().Profile).ok()) {
        Print(stderr,
              QStringLiteral("orvelle-cli: %1\n").arg(QLatin1String(CantInitProfileManagerText)));
        return nullptr;
    }
    return library.ProfileManager();
}

void LoadProfiles(IKoProfileManager& profiles) {
    profiles.LoadProfiles();
    for (const QString& why : profiles.LoadErrors())
        Print(stderr, QStringLiteral("orvelle-cli: %1\n").arg(why));
}

// The profile of a file given by its path; the parts it ignores are named on stderr.
TResult<TProfile> ReadProfileArgument(const IKoProfileManager& profiles, const QString& argument) {
    const QString path = QFileInfo(argument).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        return TFailure{QStringLiteral("no profile file \"%1\"").arg(argument)};
    QStringList ignored;
    TResult<TProfile> profile = profiles.ReadProfileFile(path, ignored);
    for (const QString& part : ignored.first(std::min(ignored.size(), IgnoredPartsShown)))
        Print(stderr, QStringLiteral("orvelle-cli: warning: the profile \"%1\": %2 is not "
                                     "known and was ignored.\n")
                          .arg(argument, part));
    if (ignored.size() > IgnoredPartsShown)
        Print(stderr, QStringLiteral("orvelle-cli: warning: the profile \"%1\": ... and %2 more "
                                     "parts are not known and were ignored.\n")
                          .arg(argument)
                          .arg(ignored.size() - IgnoredPartsShown));
    if (!profile.ok())
        return TFailure{
            QStringLiteral("the profile \"%1\" cannot be read: %2").arg(argument, profile.error())};
    return profile;
}

TResult<TProfile> FindProfile(IKoProfileManager& profiles, const QString& argument) {
    if (IsFileArgument(argument))
        return ReadProfileArgument(profiles, argument);
    LoadProfiles(profiles);
    for (const TProfile& profile : profiles.GetProfiles().ProfileList) {
        if (SameName(profile.Name, argument))
            return profile;
    }
    return TFailure{QStringLiteral("no profile \"%1\"").arg(argument)};
}

// Fills the job from the profile; without the library the run ends with exit code 2.
TResult<> ApplyProfile(const QString& argument, TCliRequest& request) {
    TProfileLibrary library;
    IKoProfileManager* profiles = BindProfiles(library);
    if (!profiles) {
        request.Finished = ceUsage;
        return {};
    }
    const TResult<TProfile> profile = FindProfile(*profiles, argument);
    if (!profile.ok())
        return TFailure{profile.error()};
    ApplyProfileToJob(profile.value(), request.Job, request.Rename, QStringLiteral(ORVELLE_TITLE));
    return {};
}

// The image watermark that a profile or template names is left out, with one warning, when
// its file cannot be read, as --image-watermark refuses such a file; unless that option
// replaces it anyway.
void LeaveOutUnreadableImage(const QCommandLineParser& parser, TCliRequest& request) {
    std::optional<TWatermarkInfo>& marks = request.Job.PWMInfo;
    if (!marks || !marks->IwmInfo ||
        parser.optionNames().contains(QStringLiteral("image-watermark")))
        return;
    const QString& path = marks->IwmInfo->ImageFileName;
    const TSourceProbe probe = path.isEmpty() ? TSourceProbe{} : ProbeSource(path, TDecodeLimits());
    if (probe.Error.isEmpty())
        return;
    Print(stderr, QStringLiteral("orvelle-cli: warning: the image watermark \"%1\" cannot be "
                                 "used: %2; the pictures are converted without it.\n")
                      .arg(path, probe.Error));
    marks->IwmInfo.reset();
}

// Prints the stored names; the exit code of the run.
int List(bool profilesWanted, bool templatesWanted) {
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

TResult<> TCliProfileOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    if (parser.isSet(FListProfiles) || parser.isSet(FListTemplates)) {
        request.Finished = List(parser.isSet(FListProfiles), parser.isSet(FListTemplates));
        return {};
    }
    if (parser.isSet(FProfile)) {
        TResult<> profile = ApplyProfile(parser.value(FProfile), request);
        if (!profile.ok())
            return profile;
    }
    if (request.Finished)
        return {};
    if (parser.isSet(FTemplate)) {
        TResult<> stored = ApplyTemplate(parser.value(FTemplate), request);
        if (!stored.ok())
            return stored;
    }
    LeaveOutUnreadableImage(parser, request);
    return {};
}
