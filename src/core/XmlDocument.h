#pragma once

#include "core/Result.h"

#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <optional>
#include <vector>

class QXmlStreamWriter;

// One node of a small XML document of the program's own. Text made of blanks only between
// elements is not kept, so it never counts as a child.
struct TXmlNode {
    enum TKind { xnElement, xnText, xnComment, xnInstruction };

    TKind Kind = xnElement;
    QString Name; // element name or instruction target
    QXmlStreamAttributes Attributes;
    QString Text; // text, CDATA or comment
    std::vector<TXmlNode> Children;

    bool IsElement(QStringView name) const { return Kind == xnElement && Name == name; }
    bool HasAttribute(const QString& name) const { return Attributes.hasAttribute(name); }
    bool HasAttribute(QLatin1StringView name) const { return Attributes.hasAttribute(name); }
    QString Attribute(const QString& name) const { return Attributes.value(name).toString(); }
    QString Attribute(QLatin1StringView name) const { return Attributes.value(name).toString(); }
};

// Bounds that keep a hostile file harmless; a document beyond one of them is refused.
struct TXmlLimits {
    qint64 MaxBytes = 4 * 1024 * 1024;
    int MaxDepth = 32;
    int MaxNodes = 100000;
    // Per start tag: the parser compares each attribute with every one before it.
    int MaxAttributes = 512;
};

struct TXmlDocument {
    std::optional<TXmlNode> Root; // empty when the file was refused
    QString Error;                // why, when it was
};

// Reads a regular file as XML: a DTD (and with it every entity declaration) is an error,
// as are a size, depth, node count or attribute count beyond the limits.
TXmlDocument LoadXmlDocument(const QString& path, const TXmlLimits& limits = {});
TXmlDocument ParseXmlDocument(const QByteArray& data, const TXmlLimits& limits = {});

// Writes the document that fill produces, declared as version "1.0", encoding "utf-8", in
// place of the file at path (atomically); fails as WriteFileAtomic does.
TResult<> SaveXmlDocument(const QString& path, const std::function<void(QXmlStreamWriter&)>& fill);
