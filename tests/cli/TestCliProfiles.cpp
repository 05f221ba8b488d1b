/*
 * Tests stored profiles and templates by launching the converter binary with QProcess and
 * comparing outputs byte for byte. Before each test the CliProfiles fixture writes a 64x48
 * gradient PNG into in/ under a temporary home. Stored() places profile or template XML where the
 * program looks names up. Convert() runs the binary into a fresh numbered out folder and returns
 * the path the output should have. ExpectSameOutput() converts twice and compares the bytes. The
 * last test skips the process: it drives TCliProfileOptions directly and draws the resulting
 * watermark with TKoOutputWatermark.
 */
#include "CliProfileOptions.h"
#include "support/TempHome.h"
#include "watermark/OutputWatermark.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <utility>

// Stored profiles and templates on the command line: mostly orvelle-cli as a user runs it,
// with profiles written by hand against the same conversion asked for with flags.
namespace {
// The binary's path comes from the ORVELLE_CLI macro, so it is fixed when this test is compiled.
const QString Cli = QStringLiteral(ORVELLE_CLI);

struct TRun {
    // Stays -1 when the process times out or does not exit normally, so any test expecting 0 or 2
    // fails.
    int Exit = -1;
    QString Out;
    QString Err;
};

// The optional program lets one test run a copy of the binary placed elsewhere.
TRun RunCli(const QStringList& arguments, const QString& program = Cli) {
    QProcess process;
    process.start(program, arguments);
    TRun run;
    // Waits up to 120 seconds. On timeout, Out and Err stay empty.
    if (!process.waitForFinished(120'000))
        return run;
    // A crash is turned into -1 instead of whatever exit code Qt reports for it.
    run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unreadable or missing output gives an empty array, which the callers treat as a failed
    // conversion.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CliProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A gradient makes the encoded bytes depend on the encoder's options. Red runs from 0 to
        // 252 across the width, and green from 0 to 235 down the height.
        QImage picture(64, 48, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 4, y * 5, 128));
        FInput = FHome.path() + QStringLiteral("/in/photo.png");
        ASSERT_TRUE(QDir().mkpath(FHome.path() + QStringLiteral("/in")));
        ASSERT_TRUE(picture.save(FInput));
    }

    // folder is "profile" or "templates"; the file is name plus .xml under the program's data
    // folder in the temporary home.
    QString Stored(const char* folder, const QString& name, const QByteArray& xml) const {
        return FHome.writeFile(QStringLiteral(".local/share/Orvelle Photo Watermark/%1/%2.xml")
                                   .arg(QLatin1String(folder), name),
                               xml);
    }

    // Converts the input into a fresh folder; the path the output should have.
    QString Convert(const QStringList& options, const QString& ext,
                    const QString& name = QStringLiteral("photo")) {
        // The counter gives each call its own folder (out1, out2, ...), so no two conversions ever
        // meet an existing output.
        const QString out = FHome.path() + QStringLiteral("/out%1").arg(++FRuns);
        const TRun run = RunCli(QStringList{QStringLiteral("-q"), QStringLiteral("-d"), out} +
                                options + QStringList{FInput});
        // A failed run still returns the expected path. ReadAll then gives an empty array and the
        // comparisons fail there.
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        return out + QLatin1Char('/') + name + QLatin1Char('.') + ext;
    }

    void ExpectSameOutput(const QStringList& a, const QStringList& b, const QString& ext,
                          const QString& name = QStringLiteral("photo")) {
        // Each side runs in a separate folder, so the second run cannot affect the first.
        const QByteArray first = ReadAll(Convert(a, ext, name));
        const QByteArray second = ReadAll(Convert(b, ext, name));
        // Guards against two failed runs matching each other as empty outputs.
        EXPECT_FALSE(first.isEmpty());
        EXPECT_TRUE(first == second)
            << a.join(' ').toStdString() << " differs from " << b.join(' ').toStdString();
    }

    TTempHome FHome;
    QString FInput;
    int FRuns = 0;
};

TEST_F(CliProfiles, AHandWrittenProfileConvertsLikeTheSameFlags) {
    const struct {
        const char* Name;
        QByteArray Xml;
        QStringList Flags;
        const char* Ext;
        // Output is the expected file name without its extension. It differs from photo only when
        // the case renames.
        const char* Output = "photo";
    } cases[] = {
        {"Jpeg",
         "<Profile Format=\"0\"><FormatSettings quality=\"55\"/></Profile>",
         {"-f", "jpg", "--set", "Quality=55"},
         "jpg"},
        {"Png",
         "<Profile Format=\"2\"><FormatSettings interlaced=\"true\"/></Profile>",
         {"-f", "png", "--set", "Interlaced=true"},
         "png"},
        {"Tiff",
         "<Profile Format=\"5\"><FormatSettings compression=\"0\"/></Profile>",
         {"-f", "tif", "--set", "Compression=0"},
         "tif"},
        {"Gif",
         "<Profile Format=\"6\"><FormatSettings interlaced=\"true\"/></Profile>",
         {"-f", "gif", "--set", "Interlaced=true"},
         "gif"},
        // Every record, each as a fresh window holds it.
        {"Neutral",
         "<Profile Format=\"0\" Category=\"\" Description=\"\"><FormatSettings quality=\"80\"/>"
         "<Watermark/><Correction brightness=\"0\" contrast=\"0\"/>"
         "<Rename index=\"1\" wild=\"{Original_Name}\" advance=\"false\"/></Profile>",
         {"-f", "jpg"},
         "jpg"},
        {"Renamed",
         "<Profile Format=\"0\"><Rename index=\"0\" wild=\"web_{Counter}\"/></Profile>",
         {"--rename", "web_{Counter}"},
         "jpg",
         "web_001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromLatin1(c.Name);
        const QString file = Stored("profile", name, c.Xml);
        const QString ext = QString::fromLatin1(c.Ext);
        const QString output = QString::fromLatin1(c.Output);
        // The flag run is the reference that both profile runs must match.
        const QByteArray expected = ReadAll(Convert(c.Flags, ext, output));
        ASSERT_FALSE(expected.isEmpty());
        // Stored names match without regard to case; a path names the file itself.
        EXPECT_TRUE(ReadAll(Convert({QStringLiteral("--profile"), name.toLower()}, ext, output)) ==
                    expected);
        EXPECT_TRUE(ReadAll(Convert({QStringLiteral("--profile"), file}, ext, output)) == expected);
    }
}

TEST_F(CliProfiles, LaterFlagsChangeSingleValuesOfTheProfile) {
    Stored("profile", QStringLiteral("Web"),
           "<Profile Format=\"0\"><FormatSettings quality=\"55\"/></Profile>");
    const QString web = QStringLiteral("--profile=Web");
    // --set after the profile changes quality 55 to 90, giving the same bytes as asking for 90
    // with no profile.
    ExpectSameOutput({web, QStringLiteral("--set"), QStringLiteral("Quality=90")},
                     {QStringLiteral("--set"), QStringLiteral("Quality=90")},
                     QStringLiteral("jpg"));
    // Its own format keeps the profile's options; another one starts afresh.
    ExpectSameOutput({web, QStringLiteral("-f"), QStringLiteral("jpg")},
                     {QStringLiteral("--set"), QStringLiteral("Quality=55")},
                     QStringLiteral("jpg"));
    // Switching to png drops the profile's format settings entirely.
    ExpectSameOutput({web, QStringLiteral("-f"), QStringLiteral("png")},
                     {QStringLiteral("-f"), QStringLiteral("png")}, QStringLiteral("png"));

    Stored("profile", QStringLiteral("Renamed"),
           "<Profile><Rename index=\"0\" wild=\"web_{Counter}\"/></Profile>");
    const QString renamed = QStringLiteral("--profile=Renamed");
    // The profile's rename survives a later --counter-start: 41 gives web_042.
    ExpectSameOutput({renamed, QStringLiteral("--counter-start"), QStringLiteral("41")},
                     {QStringLiteral("--rename"), QStringLiteral("web_{Counter}"),
                      QStringLiteral("--counter-start"), QStringLiteral("41")},
                     QStringLiteral("jpg"), QStringLiteral("web_042"));
    // --preset original drops the profile's pattern, so the output is named photo.jpg as with no
    // options.
    ExpectSameOutput({renamed, QStringLiteral("--preset"), QStringLiteral("original")}, {},
                     QStringLiteral("jpg"));
}

TEST_F(CliProfiles, ListsPrintTheSortedNames) {
    // Stored out of order and in mixed case. They are listed as A, b, c, so the sort ignores case.
    for (const char* name : {"b", "A", "c"})
        Stored("profile", QString::fromLatin1(name), "<Profile/>");
    // Unterminated XML. It is left off the list and named on stderr, and the exit stays 0.
    Stored("profile", QStringLiteral("Broken"), "<Profile");
    for (const char* name : {"zeta", "Alpha", "beta"})
        Stored("templates", QString::fromLatin1(name), "<Template/>");
    // A template whose name comes from nested entity references. The listing leaves it out with a
    // warning.
    Stored("templates", QStringLiteral("Bomb"),
           "<!DOCTYPE t [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;\">]><Template Name=\"&b;\"/>");

    const TRun profiles = RunCli({QStringLiteral("--list-profiles")});
    EXPECT_EQ(profiles.Exit, 0);
    EXPECT_EQ(profiles.Out, QStringLiteral("A\nb\nc\n"));
    EXPECT_TRUE(profiles.Err.contains(QStringLiteral("Broken"))) << profiles.Err.toStdString();

    const TRun templates = RunCli({QStringLiteral("--list-templates")});
    EXPECT_EQ(templates.Exit, 0);
    EXPECT_EQ(templates.Out, QStringLiteral("Alpha\nbeta\nzeta\n"));
    EXPECT_TRUE(templates.Err.contains(QStringLiteral("\"Bomb\" was left out")))
        << templates.Err.toStdString();
}

TEST_F(CliProfiles, AProfileFileWarnsOfWhatItIgnores) {
    // A profile given by path rather than by stored name, holding one unknown element and one
    // unknown attribute.
    const QString file = FHome.writeFile(
        QStringLiteral("web.xml"),
        "<Profile><Watermark><TextWatermark><TextInfo textLine0=\"x\"/>"
        "<Opacity value=\"40\"/></TextWatermark></Watermark><Border lft=\"3\"/></Profile>");
    const QString out = FHome.path() + QStringLiteral("/out");
    const TRun run = RunCli({QStringLiteral("-q"), QStringLiteral("--profile"), file,
                             QStringLiteral("-d"), out, FInput});
    // Unknown parts only warn. The conversion still writes photo.jpg.
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/photo.jpg")).isFile());
    for (const char* part :
         {"the element <Opacity> in <TextWatermark>", "the attribute \"lft\" of <Border>"})
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(part))) << run.Err.toStdString();
}

// The image watermark a profile or template names is left out when its file cannot be read,
// as --image-watermark refuses it: one warning naming the file, and the run goes on.
TEST_F(CliProfiles, AnImageWatermarkThatCannotBeReadIsNamedOnce) {
    const QString fifo = FHome.path() + QStringLiteral("/fifo.png");
    // A FIFO with no writer, which a plain read would wait on.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = FHome.path() + QStringLiteral("/folder.png");
    QDir().mkpath(folder);
    const struct {
        const char* Name;
        QString Path;
    } files[] = {
        {"missing", FHome.path() + QStringLiteral("/missing.png")},
        {"FIFO", fifo},
        {"device", QStringLiteral("/dev/null")},
        {"folder", folder},
        // 400 megapixels announced by a header of 19 bytes.
        {"pixel bomb", FHome.writeFile(QStringLiteral("bomb.pgm"), "P5\n20000 20000\n255\n")},
    };
    const char* const templateXml =
        "<Template Name=\"T\"><WatermarSettings><ImageWatermark><ImageFile imageFileName=\"%1\"/>"
        "</ImageWatermark></WatermarSettings></Template>";
    const char* const profileXml =
        "<Profile><Watermark><ImageWatermark imageFileName=\"%1\"/></Watermark></Profile>";
    for (const auto& file : files) {
        // Each file is named once through a template and once through a profile, since the two
        // formats keep the image file name under different elements.
        for (const auto& [option, xml] :
             {std::pair{"--template", templateXml}, std::pair{"--profile", profileXml}}) {
            SCOPED_TRACE(std::string(file.Name) + " " + option);
            // The same setup.xml is overwritten on every pass.
            const QString setUp = FHome.writeFile(QStringLiteral("setup.xml"),
                                                  QString::fromLatin1(xml).arg(file.Path).toUtf8());
            const QString out = FHome.path() + QStringLiteral("/out%1").arg(++FRuns);
            const TRun run = RunCli({QStringLiteral("-q"), QString::fromLatin1(option), setUp,
                                     QStringLiteral("-d"), out, FInput});
            EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
            EXPECT_TRUE(QFileInfo(out + QStringLiteral("/photo.jpg")).isFile());
            const QStringList lines = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Exactly one non-empty line on stderr: the warning, with the path in double quotes.
            ASSERT_EQ(lines.size(), 1) << run.Err.toStdString();
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("orvelle-cli: warning: ")));
            EXPECT_TRUE(lines[0].contains(QLatin1Char('"') + file.Path + QLatin1Char('"')));
        }
    }
}

// Parts a profile's reader does not know are named a few at a time, then counted; an element
// with more attributes than a reader takes is refused before it is parsed.
TEST_F(CliProfiles, UnknownPartsAreNamedAFewThenCounted) {
    QByteArray many = "<Profile>";
    // 200 elements with 500 unknown attributes each make 100000 unknown parts. Five are named, and
    // the sixth line counts the other 99995.
    for (int element = 0; element < 200; ++element) {
        many += "<Correction";
        for (int attribute = 0; attribute < 500; ++attribute)
            many += " u" + QByteArray::number(attribute) + "=\"1\"";
        many += "/>";
    }
    many += "</Profile>";
    const QString out = FHome.path() + QStringLiteral("/out");
    const TRun run = RunCli({QStringLiteral("-q"), QStringLiteral("--profile"),
                             FHome.writeFile(QStringLiteral("many.xml"), many),
                             QStringLiteral("-d"), out, FInput});
    EXPECT_EQ(run.Exit, 0) << run.Err.left(2000).toStdString();
    const QStringList lines = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << run.Err.left(2000).toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("the attribute \"u0\" of <Correction>")));
    EXPECT_TRUE(lines[5].contains(QStringLiteral("... and 99995 more"))) << lines[5].toStdString();

    // One element with 100000 attributes goes over the 512 limit, so the profile is refused with
    // exit 2 before it is parsed.
    QByteArray wide = "<Profile><Correction";
    for (int attribute = 0; attribute < 100000; ++attribute)
        wide += " u" + QByteArray::number(attribute) + "=\"1\"";
    wide += "/></Profile>";
    // Run without -q, as the refusal is checked on stderr.
    const TRun refused =
        RunCli({QStringLiteral("--profile"), FHome.writeFile(QStringLiteral("wide.xml"), wide),
                QStringLiteral("-d"), out, FInput});
    EXPECT_EQ(refused.Exit, 2);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("more than 512 attributes")))
        << refused.Err.toStdString();
}

TEST_F(CliProfiles, NamesAndFilesThatCannotBeUsedStopTheRun) {
    // An unterminated template, later asked for as "half" to match the stored name regardless of
    // case.
    Stored("templates", QStringLiteral("Half"), "<Template><WatermarSettings>");
    // A resize percent the reader takes as out of range.
    const QString giant = FHome.writeFile(
        QStringLiteral("giant.xml"),
        "<Profile><Size resizeType=\"1\"><ByPercent percent=\"100000\"/></Size></Profile>");
    const QString out = FHome.path() + QStringLiteral("/out");
    const struct {
        const char* Name;
        QStringList Options;
        const char* Says;
    } cases[] = {
        {"unknown profile", {"--profile", "Nope"}, "no profile \"Nope\""},
        {"missing profile file", {"--profile", "/nowhere/web.xml"}, "no profile file"},
        {"profile out of range", {"--profile", giant}, "cannot be read"},
        {"unknown template", {"--template", "Nope"}, "no template \"Nope\""},
        {"broken template", {"--template", "half"}, "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case must stop with exit 2 and a message saying why.
        const TRun run = RunCli(c.Options + QStringList{QStringLiteral("-d"), out, FInput});
        EXPECT_EQ(run.Exit, 2);
        EXPECT_TRUE(run.Err.contains(QString::fromLatin1(c.Says))) << run.Err.toStdString();
    }
    // No case may leave an output behind.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/photo.jpg")));
}

TEST_F(CliProfiles, AProfilesOneDocumentNeedsADestination) {
    Stored("profile", QStringLiteral("Album"),
           "<Profile Format=\"3\"><FormatSettings inOneDocument=\"true\"/></Profile>");
    // A one-document profile with --same-folder has no single folder for the document, so the run
    // is refused with exit 2.
    const TRun beside = RunCli({QStringLiteral("--profile"), QStringLiteral("Album"),
                                QStringLiteral("--same-folder"), FInput});
    EXPECT_EQ(beside.Exit, 2);
    const QString out = FHome.path() + QStringLiteral("/album");
    const TRun run = RunCli({QStringLiteral("-q"), QStringLiteral("--profile"),
                             QStringLiteral("Album"), QStringLiteral("-d"), out, FInput});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    // The profile names no document, so the output is called Untitled.pdf.
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/Untitled.pdf")).isFile());
}

TEST_F(CliProfiles, WithoutTheProfileLibraryProfilesAreRefused) {
    // The program and its data, without the library beside them.
    const QString bin = FHome.path() + QStringLiteral("/bin/");
    const QString lonely = bin + QStringLiteral("orvelle-cli");
    // The copied binary gets the two data files it is given here, but not the profile library.
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("data/magick")));
    ASSERT_TRUE(QFile::copy(Cli, lonely));
    const QString data = QFileInfo(Cli).path() + QStringLiteral("/data/");
    for (const char* file : {"const.dat", "magick/policy.xml"})
        ASSERT_TRUE(QFile::copy(data + QLatin1String(file),
                                bin + QStringLiteral("data/") + QLatin1String(file)));
    Stored("profile", QStringLiteral("Web"), "<Profile/>");
    for (const QStringList& options :
         {QStringList{QStringLiteral("--list-profiles")},
          QStringList{QStringLiteral("--profile"), QStringLiteral("Web"), QStringLiteral("-d"),
                      FHome.path() + QStringLiteral("/out"), FInput}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const TRun run = RunCli(options, lonely);
        EXPECT_EQ(run.Exit, 2);
        // The whole of stderr must be this one line.
        EXPECT_EQ(run.Err, QStringLiteral("orvelle-cli: Can't load ProfileManager.dll\n"));
    }
    // Listing templates does not need the library, so it still succeeds.
    EXPECT_EQ(RunCli({QStringLiteral("--list-templates")}, lonely).Exit, 0);
}
} // namespace

namespace {
// Counts the pixels the watermark turned red.
int RedPixels(const QImage& picture) {
    int red = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // The comparison gives 0 or 1 and is added straight to the count, using fixed
            // thresholds for red.
            red += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
        }
    return red;
}

TEST(CliTemplate, TheTemplatesWatermarksReachTheJobAndDraw) {
    TTempHome home;
    // Stored as Logo but asked for below as logo, so the lookup must ignore case.
    home.writeFile(
        QStringLiteral(".local/share/Orvelle Photo Watermark/templates/Logo.xml"),
        "<Template Name=\"Logo\"><WatermarSettings><TextWatermark>"
        "<TextInfo textLine0=\"Orvelle\" fontColor=\"-65536\"/><Align wrapMode=\"0\" mode=\"4\"/>"
        "<Rotate rotate=\"-12.5\"/><Scale scale=\"80\"/><Opacity opacity=\"100\"/>"
        "</TextWatermark></WatermarSettings></Template>");
    QCommandLineParser parser;
    TCliProfileOptions group;
    group.addOptions(parser);
    // The first element stands for the program name, as QCommandLineParser::parse expects.
    ASSERT_TRUE(parser.parse(
        {QStringLiteral("orvelle-cli"), QStringLiteral("--template"), QStringLiteral("logo")}));
    TCliRequest request;
    // apply() turns the parsed --template into the watermark record of request.Job.
    const TResult<> applied = group.apply(parser, request);
    ASSERT_TRUE(applied.ok()) << applied.error().toStdString();
    ASSERT_TRUE(request.Job.PWMInfo && request.Job.PWMInfo->TwmInfo);
    // The template has only a text watermark, so no image watermark record is made.
    EXPECT_FALSE(request.Job.PWMInfo->IwmInfo);
    // -12.5 is exact in float, so an exact comparison holds.
    EXPECT_EQ(request.Job.PWMInfo->TwmInfo->Rotate, -12.5f);

    // What the conversion's watermark step draws with the job's record.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TKoOutputWatermark watermark;
    // An empty QImage is passed alongside the job's watermark record.
    watermark.CreateWatermarkLayers(*request.Job.PWMInfo, QImage());
    EXPECT_TRUE(watermark.ApplyWatermark(picture, QPointF(0, 0), 0).ok());
    // At least 1000 of the 60000 pixels must turn red, which shows the text was drawn rather than
    // only configured.
    EXPECT_GT(RedPixels(picture), 1000);
}
} // namespace
