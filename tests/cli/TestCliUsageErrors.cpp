/*
 * Runs orvelle-cli in an almost empty home folder with one bad command line per option group and
 * checks the refusal word for word. Each refusal must give exit code 2, nothing on standard
 * output, and exactly two error lines: the message after "orvelle-cli: " and the help hint.
 * Several cases also carry a bad option from a later group, so expecting the earlier group's
 * message shows that the checks run in group order and stop at the first failure. Finally, no run
 * may have created the out folder.
 */
#include "CliProcess.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>

// The refusals of orvelle-cli word for word: one of each option group, and the first refusal
// of a command line ends the run before any later group speaks.
namespace {
struct TUsageCase {
    const char* Name;
    QStringList Arguments; // run in the home folder, where nothing but t.xml lies
    // Compared in full, not as a part of the line.
    QString Says;          // the one message after "orvelle-cli: "
};

// Builds the expected text for a file that cannot be opened: the option and its argument, followed
// by Qt's wording for ENOENT. The expectation therefore follows the system's own message.
QString Missing(const char* what) {
    return QString::fromLatin1(what) + qt_error_string(ENOENT);
}

TEST(CliUsageErrors, EachGroupRefusesInItsOwnWords) {
    TTempHome home;
    // t.xml is the only file in the home. Its root element is not <Profile>, which the profile
    // case needs, and every other path named in the cases (a.jpg, none, no/t.xml, no/r.json) does
    // not exist.
    home.writeFile(QStringLiteral("t.xml"), "<Template/>");
    // In the policy, run and report cases a later option is also out of range, namely --jobs 0 or
    // --shard 0/0. Only the message of the group checked first is expected.
    const TUsageCase cases[] = {
        {"profile file",
         {"--profile", "t.xml", "-d", "out", "a.jpg"},
         QStringLiteral("the profile \"t.xml\" cannot be read: the root element is not "
                        "<Profile>")},
        {"template",
         {"--template", "no/t.xml", "-d", "out", "a.jpg"},
         QStringLiteral("no template \"no/t.xml\"")},
        {"list", {"--null", "-d", "out", "a.jpg"}, QStringLiteral("--null needs --files-from")},
        {"list file", {"--files-from", "none", "-d", "out"}, Missing("--files-from none: ")},
        {"input", {"-d", "out"}, QStringLiteral("no INPUT given")},
        {"destination", {"a.jpg"}, QStringLiteral("give either --dest DIR or --same-folder")},
        {"format", {"-f", "xyz", "-d", "out", "a.jpg"}, QStringLiteral("unknown format 'xyz'")},
        {"set",
         {"--set", "Quality", "-d", "out", "a.jpg"},
         QStringLiteral("--set wants FIELD=VALUE, not 'Quality'")},
        {"set field",
         {"-f", "gif", "--set", "Delay=1", "-d", "out", "a.jpg"},
         QStringLiteral("unknown field 'Delay' (the format has DelayTime, Interlaced)")},
        {"set value",
         {"--set", "Progressive=maybe", "-d", "out", "a.jpg"},
         QStringLiteral("bad value 'maybe' for Progressive")},
        {"geometry",
         {"--resize", "800", "--border-color", "000000", "-d", "out", "a.jpg"},
         QStringLiteral("--resize wants WxH, e.g. 1024x768, not '800'")},
        {"rotation",
         {"--border-color", "000000", "--rotate", "x", "-d", "out", "a.jpg"},
         QStringLiteral("--rotate wants degrees within -360..360, not 'x'")},
        {"document",
         {"--one-document", "a", "-d", "out", "a.jpg"},
         QStringLiteral("--one-document needs the format pdf, tif or gif")},
        {"rename",
         {"--preset", "odd", "--on-exists", "ask", "-d", "out", "a.jpg"},
         QStringLiteral("--preset is original, original-counter or custom")},
        {"watermark",
         {"--text-opacity", "50", "-d", "out", "a.jpg"},
         QStringLiteral("--text-opacity needs a text watermark: add --text")},
        {"text look",
         {"--text", "x", "--color", "red", "-d", "out", "a.jpg"},
         QStringLiteral("--color wants RRGGBB, not 'red'")},
        {"policy",
         {"--on-exists", "ask", "--jobs", "0", "-d", "out", "a.jpg"},
         QStringLiteral("--on-exists is rename, overwrite or skip")},
        {"run",
         {"--jobs", "0", "--shard", "0/0", "-d", "out", "a.jpg"},
         QStringLiteral("--jobs wants a number from 1 to 256")},
        {"report",
         {"--report", "no/r.json", "--shard", "0/0", "-d", "out", "a.jpg"},
         Missing("--report no/r.json: ")},
        {"shard",
         {"--shard", "3/2", "-d", "out", "a.jpg"},
         QStringLiteral("--shard wants K/N with K from 1 to N, N up to 1000000")},
    };
    for (const TUsageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Relative paths such as t.xml and out are resolved in the home folder, where the run is
        // started.
        const TCliRun run = RunCli(c.Arguments, home.path());
        EXPECT_EQ(run.Code, 2);
        EXPECT_EQ(run.Out, QString());
        EXPECT_EQ(run.Errors, QStringList({QStringLiteral("orvelle-cli: ") + c.Says,
                                           QStringLiteral("Try 'orvelle-cli --help'.")}));
    }
    // Checked after every case has run: no refused command line created its destination.
    EXPECT_FALSE(QDir(home.path() + QStringLiteral("/out")).exists());
}
} // namespace
