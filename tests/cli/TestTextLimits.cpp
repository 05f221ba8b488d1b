/*
 * Feeds texts at and past the TTextInfo line and character bounds through three readers, the
 * template file, the profile file and the command line, all from one shared table of cases. Each
 * test writes or parses the same lines for every case. It then expects either a refusal whose
 * message names both bounds, checked by ExpectRefusal, or a read watermark that holds exactly the
 * lines given. The fixture's TTempHome gives the file-based readers a folder to write into.
 */
#include "CliWatermarkOptions.h"

#include "settings/ProfileLibrary.h"
#include "templates/TemplateFile.h"

#include "support/TempHome.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <gtest/gtest.h>

// Hostile texts of a text watermark through every reader: the template file, the profile file
// and the command line refuse a text beyond the bounds of TTextInfo, naming them, and take a
// text at the bounds whole.
namespace {
constexpr int MaxLines = TTextInfo::LineCountRange.Max;
constexpr int MaxCharacters = TTextInfo::CharacterCountRange.Max;

// One row of the table holds a label for the trace, the text lines, and whether every reader must
// refuse them.
struct TTextCase {
    const char* Name;
    QStringList Lines;
    bool Refused;
};

// Builds the given number of copies of one line of 'w' characters, so a row sets both counts
// directly; Repeated(2, 3) gives {"www", "www"}.
QStringList Repeated(int lines, int characters) {
    return QStringList(lines, QString(characters, QLatin1Char('w')));
}

// The first two rows sit exactly at the bounds and must be kept whole. Each other row crosses one
// bound, by one unit or by far. The last row keeps every line under the character bound, so only
// the total over all lines can cause its refusal.
std::vector<TTextCase> Cases() {
    return {
        {"one line at the character bound", Repeated(1, MaxCharacters), false},
        {"lines at both bounds", Repeated(MaxLines, MaxCharacters / MaxLines), false},
        {"one character too many", Repeated(1, MaxCharacters + 1), true},
        {"a very long line", Repeated(1, 100000), true},
        {"one line too many", Repeated(MaxLines + 1, 1), true},
        {"many lines", Repeated(500, 1), true},
        {"characters over the bound across lines", Repeated(MaxLines, MaxCharacters / 10), true},
    };
}

// The lines as the attributes of a "TextInfo" element.
QByteArray TextInfoElement(const QStringList& lines) {
    // Attributes are numbered textLine0, textLine1 and on in line order; the lines hold only 'w',
    // so they need no XML escaping.
    QByteArray element = "<TextInfo";
    for (int i = 0; i < lines.size(); ++i)
        element += " textLine" + QByteArray::number(i) + "=\"" + lines[i].toUtf8() + "\"";
    return element + "/>";
}

// The refusal names the bounds.
void ExpectRefusal(const QString& error) {
    // Both phrases must appear, so a refusal for some other reason fails the case.
    EXPECT_TRUE(error.contains(QStringLiteral("is too long"))) << error.toStdString();
    EXPECT_TRUE(error.contains(
        QStringLiteral("at most %1 lines and %2 characters").arg(MaxLines).arg(MaxCharacters)))
        << error.toStdString();
}

class TextLimits : public testing::Test {
protected:
    TTempHome home;
};

TEST_F(TextLimits, TheTemplateReaderRefusesATextBeyondTheBounds) {
    for (const TTextCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const QString path = home.writeFile(
            QStringLiteral("t.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><Template Name=\"t\"><WatermarSettings>"
            "<TextWatermark>" +
                TextInfoElement(c.Lines) + "</TextWatermark></WatermarSettings></Template>");
        const auto read = ReadTemplateFile(path);
        if (c.Refused) {
            ASSERT_FALSE(read.ok());
            ExpectRefusal(read.error());
        } else {
            // A kept text needs both a successful read and a non-null template before its lines
            // are compared.
            ASSERT_TRUE(read.ok() && read.value()) << read.error().toStdString();
            EXPECT_EQ(read.value()->TwmInfo->TextInfo.Text, c.Lines);
        }
    }
}

TEST_F(TextLimits, TheProfileReaderRefusesATextBeyondTheBounds) {
    TProfileLibrary library;
    // The library is loaded from the folder holding the ORVELLE_CLI file before any profile is
    // read, because ReadProfileFile is reached through its ProfileManager.
    const TResult<> loaded = library.Load(QFileInfo(QStringLiteral(ORVELLE_CLI)).absolutePath());
    ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    for (const TTextCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const QString path =
            home.writeFile(QStringLiteral("p.xml"),
                           "<Profile Format=\"6\"><Watermark><TextWatermark>" +
                               TextInfoElement(c.Lines) + "</TextWatermark></Watermark></Profile>");
        // The list filled through ReadProfileFile's second argument is not examined here.
        QStringList ignored;
        const TResult<TProfile> read = library.ProfileManager()->ReadProfileFile(path, ignored);
        if (c.Refused) {
            EXPECT_FALSE(read.ok());
            ExpectRefusal(read.error());
        } else {
            ASSERT_TRUE(read.ok()) << read.error().toStdString();
            EXPECT_EQ(read.value().WatermarkPointer->TwmInfo->TextInfo.Text, c.Lines);
        }
    }
}

TEST_F(TextLimits, TheCommandLineRefusesATextBeyondTheBounds) {
    for (const TTextCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        QCommandLineParser parser;
        TCliWatermarkOptions group;
        group.addOptions(parser);
        // The lines go in as one --text value, joined by a backslash followed by n written as two
        // characters. A kept text must come back split into the same lines, so the option turns
        // that pair into line breaks.
        ASSERT_TRUE(
            parser.parse({QStringLiteral("orvelle-cli"),
                          QStringLiteral("--text=") + c.Lines.join(QStringLiteral("\\n"))}));
        TCliRequest request;
        const TResult<> applied = group.apply(parser, request);
        if (c.Refused) {
            EXPECT_FALSE(applied.ok());
            // Besides naming the bounds, the command-line refusal must begin with the option name.
            EXPECT_TRUE(applied.error().startsWith(QStringLiteral("--text is too long")))
                << applied.error().toStdString();
            ExpectRefusal(applied.error());
        } else {
            ASSERT_TRUE(applied.ok()) << applied.error().toStdString();
            EXPECT_EQ(request.Job.PWMInfo->TwmInfo->TextInfo.Text, c.Lines);
        }
    }
}
} // namespace
