/*
 * Turns an XML byte buffer into a TXmlNode tree under size limits, and writes documents built by a
 * callback. Parsing first checks the byte count and, with a quote-aware scan of the raw bytes, the
 * most attributes in any tag; only then does TTreeBuilder drive a QXmlStreamReader, counting nodes
 * and depth and refusing DTDs and entity references. The result holds either the root or an error
 * text with line and column. Saving encodes into memory and passes the bytes, behind an XML
 * declaration, to WriteFileAtomic.
 */
#include "core/XmlDocument.h"

#include "core/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {
// The end of the markup that starts at `from` with `opening`, or -1 when it does not.
qsizetype SkippedMarkup(const QByteArray& data, qsizetype from, const char* opening,
                        const char* closing) {
    // from must lie within data; MostAttributesInATag passes the index of a '<' found in it.
    if (!QByteArrayView(data).sliced(from).startsWith(opening))
        return -1;
    const qsizetype end = data.indexOf(closing, from + qstrlen(opening));
    // An unclosed comment, CDATA section or instruction runs to the end of the data.
    return end < 0 ? data.size() : end + qsizetype(qstrlen(closing));
}

// Where the start tag at `from` ends; its attributes ("=" outside quotes) counted.
qsizetype ScanTag(const QByteArray& data, qsizetype from, int& attributes) {
    char quote = 0;
    attributes = 0;
    for (qsizetype i = from + 1; i < data.size(); ++i) {
        const char c = data[i];
        // Quoted text is skipped, so '=' or '>' inside a value is neither counted nor taken as the
        // end: <a x="1>2" y='3'> counts 2.
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '=')
            ++attributes;
        else if (c == '>')
            return i + 1;
    }
    return data.size();
}

// The most attributes a start tag holds, found in one pass without parsing: the parser's
// own check of repeated names costs the square of that count, before it can be stopped.
int MostAttributesInATag(const QByteArray& data) {
    int most = 0;
    qsizetype i = data.indexOf('<');
    while (i >= 0 && i < data.size()) {
        qsizetype next = SkippedMarkup(data, i, "<!--", "-->");
        if (next < 0)
            next = SkippedMarkup(data, i, "<![CDATA[", "]]>");
        if (next < 0)
            next = SkippedMarkup(data, i, "<?", "?>");
        if (next < 0) {
            int attributes = 0;
            // Every other '<', end tags and declarations included, goes through ScanTag.
            next = ScanTag(data, i, attributes);
            most = std::max(most, attributes);
        }
        i = data.indexOf('<', next);
    }
    return most;
}

class TTreeBuilder {
public:
    TTreeBuilder(const QByteArray& data, const TXmlLimits& limits)
        : FReader(data), FLimits(limits) {
        // Names are kept as written, prefix included, since qualifiedName is read without
        // namespace resolution.
        FReader.setNamespaceProcessing(false);
    }

    TXmlDocument Run() {
        while (!FReader.atEnd() && !FReader.hasError())
            Step();
        if (FReader.hasError())
            return {std::nullopt, QStringLiteral("%1 (line %2, column %3)")
                                      .arg(FReader.errorString())
                                      .arg(FReader.lineNumber())
                                      .arg(FReader.columnNumber())};
        if (!FRoot)
            return {std::nullopt, QStringLiteral("no root element")};
        return {std::move(FRoot), QString()};
    }

private:
    void Step() {
        switch (FReader.readNext()) {
        case QXmlStreamReader::DTD:
            // The raised error ends Run's loop before another token is read, so nothing of the DTD
            // or entity enters the tree.
            FReader.raiseError(QStringLiteral("a document type declaration is not allowed"));
            break;
        case QXmlStreamReader::EntityReference:
            FReader.raiseError(QStringLiteral("entity references are not allowed"));
            break;
        case QXmlStreamReader::StartElement:
            OpenElement();
            break;
        case QXmlStreamReader::EndElement:
            // Each start that was not refused pushed one entry, and a refusal stops parsing, so
            // this pop matches it.
            FStack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace-only text is dropped unless it is CDATA.
            if (!FReader.isWhitespace() || FReader.isCDATA())
                AddLeaf(TXmlNode::xnText, QString(), FReader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            AddLeaf(TXmlNode::xnComment, QString(), FReader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            AddLeaf(TXmlNode::xnInstruction, FReader.processingInstructionTarget().toString(),
                    FReader.processingInstructionData().toString());
            break;
        default:
            break;
        }
    }

    bool CountNode() {
        // Elements and leaves share one count; with MaxNodes 3 the fourth node fails.
        if (++FNodes <= FLimits.MaxNodes)
            return true;
        FReader.raiseError(QStringLiteral("more than %1 nodes").arg(FLimits.MaxNodes));
        return false;
    }

    void OpenElement() {
        if (!CountNode())
            return;
        // FStack holds the open ancestors: with MaxDepth 2 an element inside two open ones is
        // refused.
        if (static_cast<int>(FStack.size()) >= FLimits.MaxDepth) {
            FReader.raiseError(QStringLiteral("nested deeper than %1").arg(FLimits.MaxDepth));
            return;
        }
        TXmlNode node;
        node.Name = FReader.qualifiedName().toString();
        node.Attributes = FReader.attributes();
        // The first element becomes FRoot; its address inside the optional stays fixed for the
        // stack.
        if (FStack.empty()) {
            FRoot = std::move(node);
            FStack.push_back(&*FRoot);
            return;
        }
        // Only the innermost open element grows, so the pointers to its ancestors stay valid.
        FStack.back()->Children.push_back(std::move(node));
        FStack.push_back(&FStack.back()->Children.back());
    }

    void AddLeaf(TXmlNode::TKind kind, const QString& name, const QString& text) {
        // Text, comments and instructions outside the root are dropped and not counted.
        if (FStack.empty() || !CountNode())
            return;
        TXmlNode node;
        node.Kind = kind;
        node.Name = name;
        node.Text = text;
        FStack.back()->Children.push_back(std::move(node));
    }

    QXmlStreamReader FReader;
    // A reference: the limits must outlive the builder, as they do in ParseXmlDocument, where the
    // builder is a temporary.
    const TXmlLimits& FLimits;
    std::optional<TXmlNode> FRoot;
    std::vector<TXmlNode*> FStack;
    int FNodes = 0;
};
} // namespace

TXmlDocument ParseXmlDocument(const QByteArray& data, const TXmlLimits& limits) {
    // The cheap checks on raw bytes run before any parsing.
    if (data.size() > limits.MaxBytes)
        return {std::nullopt, QStringLiteral("larger than %1 bytes").arg(limits.MaxBytes)};
    if (MostAttributesInATag(data) > limits.MaxAttributes)
        return {std::nullopt,
                QStringLiteral("an element has more than %1 attributes").arg(limits.MaxAttributes)};
    return TTreeBuilder(data, limits).Run();
}

TXmlDocument LoadXmlDocument(const QString& path, const TXmlLimits& limits) {
    // Only regular files: a FIFO would block the reader forever.
    if (!QFileInfo(path).isFile())
        return {std::nullopt, QStringLiteral("not a regular file")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    // One byte past the limit is enough for the size check to refuse a longer file without reading
    // it whole.
    return ParseXmlDocument(file.read(limits.MaxBytes + 1), limits);
}

TResult<> SaveXmlDocument(const QString& path, const std::function<void(QXmlStreamWriter&)>& fill) {
    QByteArray body;
    QXmlStreamWriter writer(&body);
    writer.setAutoFormatting(true);
    fill(writer);
    // writeEndDocument closes any elements fill left open.
    writer.writeEndDocument();
    if (writer.hasError())
        return TFailure{
            QStringLiteral("\"%1\" cannot be written: the document cannot be encoded").arg(path)};
    // The declaration is put before the body here, so fill writes content without
    // writeStartDocument.
    return WriteFileAtomic(path, R"(<?xml version="1.0" encoding="utf-8"?>)" + body);
}
