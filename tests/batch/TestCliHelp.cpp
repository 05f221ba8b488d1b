/*
 * Checks that LayOutHelp reflows the help text of a QCommandLineParser. ParserHelp builds a parser
 * with a description, the given options and one positional INPUT. The test compares the option
 * lines that LayOutHelp produces and checks that the Usage line still leads and the Arguments
 * section still closes the text.
 */
#include "CliHelp.h"

#include <QCommandLineParser>

#include <gtest/gtest.h>

namespace {
struct TOption {
    // Comma-separated names, each becoming one name of the option, so "q,quiet" is shown as -q,
    // --quiet.
    const char* Names; // "x,long"
    // An empty value name makes the option a switch that takes no value; otherwise the name is
    // shown as <Value> after the option's names.
    const char* Value;
    const char* Text;
};

QString ParserHelp(std::initializer_list<TOption> options) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Does things."));
    for (const TOption& option : options)
        parser.addOption(QCommandLineOption(
            QString::fromLatin1(option.Names).split(QLatin1Char(',')),
            QString::fromLatin1(option.Text), QString::fromLatin1(option.Value)));
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("Files."));
    return parser.helpText();
}

const char* const Long =
    "A description long enough to need three lines at eighty columns, whatever the name column, "
    "so that the wrapping of every line can be seen to keep its words whole and in order.";

// In the first case the widest name, "-q, --quiet", is 11 characters, so the text starts at column
// 2 + 11 + 2 = 15 and every wrapped line is indented by 15. The first text line ends at column 79,
// where " whatever" would pass 80. In the second case the name with its value is 40 characters,
// more than a third of 80, so it does not widen the column and its text moves to the next line.
TEST(CliHelp, LayOut) {
    const struct {
        const char* Name;
        QString Help;
        QString Expected; // the option lines
    } cases[] = {
        {"short names set the column; the text wraps beside it",
         ParserHelp({{"q,quiet", "", "Quiet."}, {"jobs", "N", Long}}),
         "  -q, --quiet  Quiet.\n"
         "  --jobs <N>   A description long enough to need three lines at eighty columns,\n"
         "               whatever the name column, so that the wrapping of every line can\n"
         "               be seen to keep its words whole and in order.\n"},
        {"a name wider than a third of the screen gets its text below",
         ParserHelp(
             {{"q,quiet", "", "Quiet."}, {"a-very-long-option-name-indeed", "VALUE", "Its text."}}),
         "  -q, --quiet  Quiet.\n"
         "  --a-very-long-option-name-indeed <VALUE>\n"
         "               Its text.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString help = LayOutHelp(c.Help);
        EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: "))) << help.toStdString();
        // "Options:\n" is nine characters, so the slice starts just after the heading and runs to
        // the newline before "Arguments:".
        const qsizetype from = help.indexOf(QStringLiteral("Options:\n")) + 9;
        const qsizetype to = help.indexOf(QStringLiteral("\nArguments:"));
        EXPECT_EQ(help.mid(from, to - from).toStdString(), c.Expected.toStdString());
        EXPECT_TRUE(help.endsWith(QStringLiteral("Arguments:\n  INPUT  Files.\n")))
            << help.toStdString();
    }
}
} // namespace
