#pragma once

#include "core/Color.h"
#include "core/Range.h"
#include "core/XmlDocument.h"

#include <QString>

#include <initializer_list>

// Typed attributes of one element in the template encodings. A missing attribute gives the
// default. A value that is not valid (not a number, a fraction where whole numbers belong,
// an enumeration out of range, an unknown colour name) also gives the default and is kept
// as the first error, so that the caller can refuse the whole file.
class TXmlAttributeReader {
public:
    TXmlAttributeReader(const TXmlNode& node, QString& error) : FNode(node), FError(error) {}

    bool Has(const char* name) const;
    QString Text(const char* name, const QString& def) const;
    int Integer(const char* name, int def) const;
    // A whole number from low to high.
    int Integer(const char* name, int def, int low, int high) const;
    // An ordinal from 0 to last.
    int Enumeration(const char* name, int def, int last) const;
    // One of the listed values.
    int Choice(const char* name, int def, std::initializer_list<int> allowed) const;
    float Real(const char* name, float def) const;
    // A number held to its field's range: a value beyond it is taken at the nearer bound.
    int Integer(const char* name, int def, const TRange<int>& range) const;
    float Real(const char* name, float def, const TRange<float>& range) const;
    bool Boolean(const char* name, bool def) const;
    TGPColor ColorNumber(const char* name, TGPColor def) const;
    TColor ColorText(const char* name, TColor def) const;

private:
    template <typename T, typename Parse> T Read(const char* name, T def, Parse parse) const;

    const TXmlNode& FNode;
    QString& FError;
};
