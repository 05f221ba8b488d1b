/*
 * Fuzzes LoadImageFilter with arbitrary bytes as data/filter.xml. A refused file must give an
 * empty filter. An accepted one must be a text of name and pattern pairs, each ended by '|'.
 * Entries splits that text, FilterDocument writes the pairs back as XML, and reading that document
 * must give the identical filter text. ImageFilterToQt may drop entries but must not add any.
 */
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "settings/ImageFilter.h"

#include <QXmlStreamWriter>

namespace {
const QString ProgramFolder = QStringLiteral("program/");

struct TEntry {
    QString Name;
    QString Value;
};

// The entries of a filter text "Name|Value|Name|Value|".
std::vector<TEntry> Entries(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    // For example, "a|*.jpg|" splits into three parts, the last one empty. A missing final '|'
    // leaves a non-empty last part or an even count.
    FuzzCheck(parts.size() % 2 == 1 && parts.back().isEmpty(),
              "the filter is pairs of name and patterns, each ended by \"|\"", Shown(filter));
    std::vector<TEntry> entries;
    // The i + 1 bound stops before the trailing empty part, so that part never becomes an entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.push_back({parts[i], parts[i + 1]});
    return entries;
}

QByteArray FilterDocument(const std::vector<TEntry>& entries) {
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Filters"));
    for (const TEntry& entry : entries) {
        writer.writeStartElement(QStringLiteral("Filter"));
        writer.writeAttribute(QStringLiteral("Name"), entry.Name);
        // The Value attribute that follows lands on this Extension element, not on Filter.
        // writeEndElement then closes Filter.
        writer.writeEmptyElement(QStringLiteral("Extension"));
        writer.writeAttribute(QStringLiteral("Value"), entry.Value);
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return document;
}

TImageFilterResult Load(const QByteArray& document) {
    WriteFuzzFile(ProgramFolder + QStringLiteral("data/filter.xml"), document);
    return LoadImageFilter(FuzzScratch() + ProgramFolder);
}
} // namespace

void FuzzFilterXml(const QByteArray& data) {
    const TImageFilterResult read = Load(data);
    if (!read.Error.isEmpty()) {
        FuzzCheck(read.Filter.isEmpty(), "a refused file gives no filter");
        return;
    }
    const std::vector<TEntry> entries = Entries(read.Filter);
    FuzzCheck(ImageFilterToQt(read.Filter).size() <= static_cast<qsizetype>(entries.size()),
              "the dialog lists no more types than the file holds");
    const TImageFilterResult again = Load(FilterDocument(entries));
    FuzzCheck(again.Error.isEmpty(), "a written filter file reads back", again.Error);
    FuzzCheck(again.Filter == read.Filter, "a filter file reads back as written",
              Shown(read.Filter) + QStringLiteral(" / ") + Shown(again.Filter));
}
