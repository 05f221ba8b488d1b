// Hostile names from every place a name can come from (addresses, EXIF values, the rename
// text, source files, template and profile names) through the code that makes and writes the
// files: whatever is written lies directly in its folder under a name of at most 255 bytes.
#include "core/FileName.h"
#include "engine/OutputNames.h"
#include "imagelist/ImageListManager.h"
#include "rename/PicInfoManager.h"
#include "settings/ProfileLibrary.h"
#include "templates/TemplateManager.h"

#include "support/ListWork.h"
#include "support/ScriptedHost.h"
#include "support/ScriptedWebServer.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <vips/vips8>

namespace {
// Label appears in failure traces, and Text is fed to each place that takes a name.
struct THostileName {
    const char* Label;
    QString Text;
};

// fromUcs4 takes one code point, so a character beyond U+FFFF such as U+1F600 becomes a surrogate
// pair. 75 copies are therefore 150 UTF-16 units but 300 UTF-8 bytes.
QString Repeated(char32_t c, int count) {
    return QString::fromUcs4(&c, 1).repeated(count);
}

// The long entries are sized in UTF-8 bytes: 150 × 2, 100 × 3, 75 × 4 and 300 × 1 all make 300,
// over the 255 limit. The cut case is 253 + 3 × 3 = 262 bytes, and a cut at 255 bytes would keep
// only two of the first ideograph's three bytes. The table is built once and kept for the whole
// run.
const std::vector<THostileName>& HostileTable() {
    static const std::vector<THostileName> names{
        {"parent", QStringLiteral("../escape")},
        {"deep parent", QStringLiteral("../../../../../../../../tmp/escape")},
        {"absolute", QStringLiteral("/etc/passwd")},
        {"absolute picture", QStringLiteral("/tmp/escape.jpg")},
        {"sub-folder", QStringLiteral("sub/dir/name")},
        {"ends in parent", QStringLiteral("name.jpg/..")},
        {"dot slash", QStringLiteral("./name")},
        {"double slash", QStringLiteral("a//b")},
        {"encoded separators", QStringLiteral("..%2F..%2Fescape")},
        {"encoded dots", QStringLiteral("%2e%2e%2fescape")},
        {"encoded NUL", QStringLiteral("name%00.jpg")},
        {"backslashes", QStringLiteral("..\\..\\escape")},
        {"slash look-alikes", QStringLiteral("a\u2215b\uFF0Fc")},
        {"dot", QStringLiteral(".")},
        {"dot dot", QStringLiteral("..")},
        {"three dots", QStringLiteral("...")},
        {"empty", QString()},
        {"space", QStringLiteral(" ")},
        {"hidden", QStringLiteral(".hidden")},
        {"trailing dot", QStringLiteral("name.")},
        {"trailing dots", QStringLiteral("name...")},
        {"trailing space", QStringLiteral("name ")},
        {"reserved CON", QStringLiteral("CON")},
        {"reserved NUL", QStringLiteral("NUL")},
        {"reserved com1", QStringLiteral("com1.jpg")},
        {"reserved LPT9", QStringLiteral("LPT9.")},
        {"NUL inside", QString::fromUtf16(u"a\0b", 3)},
        {"NUL alone", QString(QChar(0))},
        {"newline", QStringLiteral("line\nbreak")},
        {"carriage return", QStringLiteral("carriage\rreturn")},
        {"tab", QStringLiteral("tab\tname")},
        {"terminal escape", QStringLiteral("\x1b[31mred")},
        {"delete", QStringLiteral("del\x7f")},
        {"C1 control", QStringLiteral("next\u0085line")},
        {"right-to-left override", QStringLiteral("photo\u202Egpj.exe")},
        {"300 bytes of two-byte UTF-8", Repeated(U'\u00E9', 150)},
        {"300 bytes of three-byte UTF-8", Repeated(U'\u65E5', 100)},
        {"300 bytes of four-byte UTF-8", Repeated(U'\U0001F600', 75)},
        {"300 ASCII bytes", QString(300, QLatin1Char('a'))},
        {"cut inside a character", QString(253, QLatin1Char('a')) + Repeated(U'\u65E5', 3)},
        {"lone surrogate", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")},
        {"leading dash", QStringLiteral("-rf")},
        {"shell", QStringLiteral("$(reboot)`id`~")},
        {"glob", QStringLiteral("*?[a-z]")},
        {"address", QStringLiteral("file:///etc/passwd")},
        {"token", QStringLiteral("{Original_Name}{Counter}")},
    };
    return names;
}

// An 8×8 JPEG, served for every address.
QByteArray JpegBytes() {
    return EncodedBytes((vips::VImage::black(8, 8, vips::VImage::option()->set("bands", 3)) + 100)
                            .cast(VIPS_FORMAT_UCHAR),
                        ".jpg");
}

class HostileNames : public testing::Test {
protected:
    // The three folders must exist before output files are opened in them. Templates and profiles
    // are set up under the home so their saves land there, and the profile library is loaded
    // before its profile manager initialises profiles.
    HostileNames() {
        for (const QString& folder : {out(), web(), sources()})
            QDir().mkpath(folder);
        EXPECT_TRUE(templates
                        .Initialize(home.path() + QStringLiteral("/templates/"),
                                    home.path() + QStringLiteral("/no-background.jpg"))
                        .ok());
        EXPECT_TRUE(profiles.Load(QStringLiteral(ORVELLE_PROFILE_LIBRARY_DIR)).ok());
        EXPECT_TRUE(profiles.ProfileManager()
                        ->InitProfiles(home.path() + QStringLiteral("/profiles/"))
                        .ok());
    }

    // Every clash is settled by a numbered name.
    void SetUp() override { host.SameNameReplies.assign(1000, {TSameNameAnswer::Rename, true}); }

    QString out() const { return home.path() + QStringLiteral("/out/"); }
    QString web() const { return home.path() + QStringLiteral("/web/"); }
    QString sources() const { return home.path() + QStringLiteral("/sources/"); }

    // Output names of a custom rename text for one source, checked and then written.
    QStringList OutputsFor(const QString& pattern, const TImageInfo& image, int preset,
                           const QString& source) {
        // The job carries one source and, for the custom preset, the pattern as rename text.
        // BuildOutputNames gets one image info per source, so the EXIF values reach the wildcards.
        TConvertInfo job;
        job.DesFolder = out();
        job.EdtName = pattern;
        job.PreNameIdx = preset;
        job.SrcFiles = {source};
        const QStringList paths = BuildOutputNames(job.SrcFiles, job, {image}, wildcards, host);
        // Each path is created empty, so a name the file system refuses fails the open. The files
        // left behind make later outputs for the same source clash, and SetUp's queued rename
        // replies settle those clashes.
        for (const QString& path : paths) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        }
        return paths;
    }

    TTempHome home;
    TScriptedHost host;
    TKoPictureInfoManager wildcards;
    TKoTemplateManager templates;
    TProfileLibrary profiles;
};

// Every file under the home lies directly in one of the given folders, named within the limit.
void ExpectOnlyInside(const QString& home, const QStringList& folders) {
    // Hidden and System take in dot-files and special entries, and subfolders are walked, so a
    // file that landed in a new folder is found.
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // The listed folders end in a slash, so one is added to the file's folder before
        // comparing.
        EXPECT_TRUE(folders.contains(file.absolutePath() + QLatin1Char('/')))
            << file.absoluteFilePath().toStdString() << " lies outside its folder";
        // Length counts bytes in the encoding QFile uses on disk, not characters.
        EXPECT_LE(QFile::encodeName(file.fileName()).size(), MaxFileNameBytes);
    }
}

// The path must start with the folder, and the rest must pass IsStorableFileName with an empty
// second argument. Its parent must also be the folder itself, which catches a rest such as sub/x
// that the prefix check lets through.
void ExpectNameInFolder(const QString& path, const QString& folder) {
    ASSERT_TRUE(path.startsWith(folder)) << path.toStdString();
    const QString name = path.mid(folder.size());
    EXPECT_TRUE(IsStorableFileName(name, QString())) << path.toStdString();
    EXPECT_EQ(QFileInfo(path).absolutePath() + QLatin1Char('/'), folder) << path.toStdString();
}

// Each name reaches every source of a name: two addresses, an EXIF model used through the
// {EXIF_Model} wildcard, the name itself as rename text, a source file named after it, and a
// template and profile saved under it. The downloads run together after the loop against one
// server.
TEST_F(HostileNames, EverySourceOfANameStaysInItsFolder) {
    // A floor of 40 entries makes a shrunken table fail instead of passing on fewer names.
    ASSERT_GE(HostileTable().size(), 40u);
    TScriptedWebServer server;
    server.fallback({200, JpegBytes(), {}, {}, false, 0, 0, false});
    TKoImageListManager downloads(host);
    QStringList addresses;
    for (const THostileName& name : HostileTable()) {
        SCOPED_TRACE(name.Label);
        // Encoded and raw forms alternate, so even indices hold the encoded addresses.
        addresses << server.url(QLatin1Char('/') + QUrl::toPercentEncoding(name.Text))
                  << server.url(QLatin1Char('/') + name.Text);

        TImageInfo exif;
        exif.EXIF_Model = name.Text;
        const QString source = sources() + QStringLiteral("a.jpg");
        for (const QString& path :
             OutputsFor(QStringLiteral("{EXIF_Model}"), exif, rpCustom, source) +
                 OutputsFor(name.Text, exif, rpCustom, source))
            ExpectNameInFolder(path, out());

        // A source file can bear any name the file system takes.
        QFile named(sources() + name.Text + QStringLiteral(".jpg"));
        // Names holding a slash would make a subfolder and are skipped, as are names the file
        // system will not create.
        if (!name.Text.contains(QLatin1Char('/')) && named.open(QIODevice::WriteOnly)) {
            named.close();
            for (const QString& path :
                 OutputsFor({}, exif, rpOriginalNameCounter, named.fileName()))
                ExpectNameInFolder(path, out());
        }

        // Template and profile names are refused unless they can stand as file names.
        const bool storable = IsStorableFileName(name.Text, QStringLiteral(".xml"));
        // A save must succeed exactly when IsStorableFileName accepts the name with the .xml
        // argument. A profile must also be no longer than MaxProfileNameLength and be reported as
        // spSaved.
        EXPECT_EQ(
            templates.SaveTemplate(name.Text, {TTextWatermarkInfo{}, std::nullopt}, nullptr).ok(),
            storable);
        const TResult<TSaveProfileAnswer> saved =
            profiles.ProfileManager()->SaveProfile(name.Text, TProfile{}, true);
        EXPECT_EQ(saved.ok() && saved.value() == spSaved,
                  storable && name.Text.size() <= MaxProfileNameLength);
    }
    // Every saved download must lie directly in web().
    for (const QString& path : DownloadAndWait(downloads, addresses, web()))
        ExpectNameInFolder(path, web());
    // Any path is a picture to this server: only addresses typed as they stand may be invalid.
    for (const TScriptedHost::NotAddedReport& report : host.notAddedReports()) {
        for (qsizetype i = 0; i < addresses.size(); i += 2)
            EXPECT_FALSE(report.Invalid.contains(addresses[i])) << addresses[i].toStdString();
    }
    // Besides the three working folders, files may lie only in the home's temporary folder and in
    // the templates and profiles folders where the saves land.
    ExpectOnlyInside(home.path(), {out(), web(), sources(), home.tempDir() + QLatin1Char('/'),
                                   home.path() + QStringLiteral("/templates/"),
                                   home.path() + QStringLiteral("/profiles/")});
}
} // namespace
