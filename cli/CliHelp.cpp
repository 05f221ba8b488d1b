/*
 * Reflows the help text QCommandLineParser produces to a given width. LayOutHelp wraps every
 * unindented line (usage, headings, blank lines) on its own and collects each run of indented
 * lines into a section. ReadEntries splits that section into names and description per option, and
 * LayOutEntries sets them in two columns, with Wrap breaking descriptions at spaces.
 * ExitStatusHelp is a fixed text in the same layout.
 */
#include "CliHelp.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {
constexpr int Indent = 2;
constexpr int Gap = 2;

struct THelpEntry {
    QString Names;
    QString Text;
};

bool StartsEntry(const QString& line) {
    // An entry starts at exactly two spaces followed by a non-space; the parser's wrapped
    // description lines are indented further and so join the entry above.
    return line.size() > Indent && line.startsWith(QLatin1String("  ")) && !line[Indent].isSpace();
}

// The parser pads every name column to one width and wraps at spaces: an entry is its first
// line's names, up to the first double space, and the words of all its lines after them.
std::vector<THelpEntry> ReadEntries(const QStringList& lines) {
    std::vector<THelpEntry> entries;
    for (const QString& line : lines) {
        if (StartsEntry(line)) {
            // Names end at the first double space after the indent, so the single spaces in '-f,
            // --format <FORMAT>' stay in them; a line with no double space is all names.
            const qsizetype gap = line.indexOf(QLatin1String("  "), Indent);
            entries.push_back({line.mid(Indent, gap < 0 ? -1 : gap - Indent),
                               gap < 0 ? QString() : line.mid(gap).trimmed()});
        } else if (!entries.empty() && !line.trimmed().isEmpty()) {
            entries.back().Text += QLatin1Char(' ') + line.trimmed();
        }
    }
    return entries;
}

QStringList Wrap(const QString& text, int width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word longer than the width is never split: it gets a line of its own, longer than
        // width.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString LayOutEntries(const std::vector<THelpEntry>& entries, int width) {
    // Names wider than a third of the width do not widen the column: at width 80 the cap is 26, so
    // a 30-character name is set on its own line and its text starts below.
    const int cap = width / 3;
    int column = 0;
    for (const THelpEntry& entry : entries)
        if (entry.Names.size() <= cap)
            column = std::max(column, static_cast<int>(entry.Names.size()));
    const int textColumn = Indent + column + Gap;
    const QString pad(textColumn, QLatin1Char(' '));
    QString out;
    for (const THelpEntry& entry : entries) {
        const QStringList text = Wrap(entry.Text, width - 1 - textColumn);
        QString first = QString(Indent, QLatin1Char(' ')) + entry.Names;
        if (entry.Names.size() > column && !text.isEmpty()) {
            out += first + QLatin1Char('\n');
            first = pad;
        } else {
            first = first.leftJustified(textColumn);
        }
        for (qsizetype i = 0; i < text.size(); ++i)
            out += (i == 0 ? first : pad) + text[i] + QLatin1Char('\n');
        // An entry with no description still prints its names.
        if (text.isEmpty())
            out += QString(Indent, QLatin1Char(' ')) + entry.Names + QLatin1Char('\n');
    }
    return out;
}
} // namespace

QString LayOutHelp(const QString& parserHelp, int width) {
    const QStringList lines = parserHelp.split(QLatin1Char('\n'));
    QString out;
    QStringList section;
    // Headings ("Options:", "Arguments:") and the usage lines stay; the entries under each
    // heading are laid out again.
    const auto flush = [&] {
        out += LayOutEntries(ReadEntries(section), width);
        section.clear();
    };
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char(' '))) {
            section << line;
            continue;
        }
        flush();
        out += Wrap(line, width - 1).join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    flush();
    // Each line appended ends in a newline; the last one is dropped.
    out.chop(1);
    return out;
}

QString ExitStatusHelp() {
    return QStringLiteral(
        "\nExit status:\n"
        "  0  Every image was converted, or left out by --on-exists skip as its output "
        "exists: a skipped image counts as neither converted nor failed.\n"
        "  1  An image failed, was missing or was left out for another reason, or the run "
        "was interrupted (Ctrl-C, TERM or HUP); the files written so far are whole.\n"
        "  2  A usage error; nothing was converted.\n");
}
