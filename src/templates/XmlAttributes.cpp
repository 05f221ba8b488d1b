/*
 * Reads typed attribute values from one XML node for the template readers. Every reader returns
 * the given default for a missing attribute. The readers built on Read also return the default for
 * text that does not parse. They record the first such failure in the shared error string, naming
 * the value, the attribute and the element, and leave later failures unrecorded.
 */
#include "templates/XmlAttributes.h"

#include "core/NumberText.h"
#include "templates/TemplateEncoding.h"

#include <algorithm>
#include <limits>

template <typename T, typename Parse>
T TXmlAttributeReader::Read(const char* name, T def, Parse parse) const {
    const QLatin1String key(name);
    if (!FNode.HasAttribute(key))
        return def;
    const QString text = FNode.Attribute(key);
    const std::optional<T> value = parse(text);
    if (value)
        return *value;
    if (FError.isEmpty())
        FError = QStringLiteral("the value \"%1\" of \"%2\" in <%3> is not valid")
                     .arg(text, key, FNode.Name);
    return def;
}

bool TXmlAttributeReader::Has(const char* name) const {
    return FNode.HasAttribute(QLatin1String(name));
}

QString TXmlAttributeReader::Text(const char* name, const QString& def) const {
    return Has(name) ? FNode.Attribute(QLatin1String(name)) : def;
}

int TXmlAttributeReader::Integer(const char* name, int def) const {
    return Read<int>(name, def, ParseInteger);
}

int TXmlAttributeReader::Integer(const char* name, int def, int low, int high) const {
    return Read<int>(name, def, [low, high](const QString& text) -> std::optional<int> {
        const std::optional<int> value = ParseInteger(text);
        // A value out of bounds is refused here, unlike in the TRange overload, which clamps.
        if (!value || *value < low || *value > high)
            return std::nullopt;
        return value;
    });
}

int TXmlAttributeReader::Integer(const char* name, int def, const TRange<int>& range) const {
    // Text that does not parse still records an error through Integer(name, def). A number outside
    // the range goes through range.Clamp with no error.
    return Has(name) ? range.Clamp(Integer(name, def)) : def;
}

float TXmlAttributeReader::Real(const char* name, float def, const TRange<float>& range) const {
    return Has(name) ? range.Clamp(Real(name, def)) : def;
}

// Both ends are included: a last of 2 admits 0, 1 and 2.
int TXmlAttributeReader::Enumeration(const char* name, int def, int last) const {
    return Integer(name, def, 0, last);
}

int TXmlAttributeReader::Choice(const char* name, int def,
                                std::initializer_list<int> allowed) const {
    return Read<int>(name, def, [allowed](const QString& text) -> std::optional<int> {
        const std::optional<int> value = ParseInteger(text);
        // Example: allowed {0, 90} takes "90" but refuses "45".
        if (!value || std::find(allowed.begin(), allowed.end(), *value) == allowed.end())
            return std::nullopt;
        return value;
    });
}

float TXmlAttributeReader::Real(const char* name, float def) const {
    return Read<float>(name, def, [](const QString& text) -> std::optional<float> {
        const std::optional<double> value = ParseReal(text);
        constexpr double largest = std::numeric_limits<float>::max();
        // Values beyond float's range are refused before the cast, so "1e39" records an error
        // rather than being cast out of range.
        if (!value || *value > largest || *value < -largest)
            return std::nullopt;
        return static_cast<float>(*value);
    });
}

bool TXmlAttributeReader::Boolean(const char* name, bool def) const {
    // Any present text goes to TextToBool, and this reader never records an error.
    return Has(name) ? TextToBool(FNode.Attribute(QLatin1String(name))) : def;
}

TGPColor TXmlAttributeReader::ColorNumber(const char* name, TGPColor def) const {
    return Read<TGPColor>(name, def, NumberToGPColor);
}

TColor TXmlAttributeReader::ColorText(const char* name, TColor def) const {
    return Read<TColor>(name, def, TextToColor);
}
