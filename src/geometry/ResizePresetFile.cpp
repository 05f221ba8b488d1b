/*
 * Parses a preset XML document into a list of resize presets, each one a name plus either a
 * by-size or a by-percent setting. TPresetDocumentReader steps through the tokens of a
 * QXmlStreamReader and counts element depth. Each element at depth three under a depth-two
 * "SizeSettings" element goes to ReadBySize or ReadByPercent. Those two use a TAttributeReader to
 * turn attributes into numbers, with fallbacks for absent ones. One bad value or a root without a
 * Name empties the whole result rather than dropping a single preset. ReadResizePresetFile adds
 * file-level size checks before handing the bytes to the same parser.
 */
#include "geometry/ResizePresetFile.h"

#include "core/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {
// Values of missing attributes.
constexpr int MissingWidth = 1204;
constexpr int MissingHeight = 768;
constexpr int MissingUnit = suPixel;
constexpr int MissingResolution = 300;
constexpr int MissingRule = srFit;
constexpr int MissingMode = rmEnlargeOrReduce;
constexpr int MissingFilter = rfBilinear;
constexpr int MissingBackground = 0; // black
constexpr int MissingPercent = 100;

// The last value of each enumeration a byte field may hold.
constexpr int LastUnit = suMm;
constexpr int LastRule = srCrop;
constexpr int LastMode = rmOnlyReduce;
constexpr int LastFilter = rfBicubic;

// Reads the attributes of one element; the first malformed value makes the whole element bad.
class TAttributeReader {
public:
    // Holds a reference only, so the attributes must outlive the reader; in ReadBySize and
    // ReadByPercent both are locals of the same call.
    explicit TAttributeReader(const QXmlStreamAttributes& attributes) : FAttributes(attributes) {}

    // An absent attribute yields `missing` and leaves the reader valid. An attribute that is
    // present but rejected by ParseInteger marks the reader invalid and also yields `missing`.
    int Integer(QLatin1StringView name, int missing) {
        if (!FAttributes.hasAttribute(name))
            return missing;
        const std::optional<int> value = ParseInteger(FAttributes.value(name).toString());
        FValid = FValid && value.has_value();
        return value.value_or(missing);
    }
    // A value outside 0..last marks the reader invalid, e.g. rule="-1" fails the lower bound. Once
    // the reader is invalid for this or any earlier attribute, every later enumeration returns
    // `missing`, so the narrowing cast never sees a negative or oversized value.
    std::uint8_t Enumeration(QLatin1StringView name, int missing, int last) {
        const int value = Integer(name, missing);
        FValid = FValid && value >= 0 && value <= last;
        return static_cast<std::uint8_t>(FValid ? value : missing);
    }
    // Only the exact text "true" sets a flag. An absent attribute or any other text gives false
    // and never marks the reader invalid.
    bool Flag(QLatin1StringView name) const { return FAttributes.value(name) == u"true"; }
    bool Valid() const { return FValid; }

private:
    const QXmlStreamAttributes& FAttributes;
    bool FValid = true;
};

std::optional<TResizeInfo> ReadBySize(const QXmlStreamAttributes& attributes) {
    TAttributeReader reader(attributes);
    TBySizeInfo size;
    // Width and height are read as integers and widened to float.
    size.Width = static_cast<float>(reader.Integer(QLatin1StringView("width"), MissingWidth));
    size.Height = static_cast<float>(reader.Integer(QLatin1StringView("height"), MissingHeight));
    size.Unit = reader.Enumeration(QLatin1StringView("unit"), MissingUnit, LastUnit);
    size.Resolution = reader.Integer(QLatin1StringView("resolution"), MissingResolution);
    size.Rule = reader.Enumeration(QLatin1StringView("rule"), MissingRule, LastRule);
    size.Switch = reader.Flag(QLatin1StringView("switch"));
    size.Mode = reader.Enumeration(QLatin1StringView("mode"), MissingMode, LastMode);
    size.Filter = reader.Enumeration(QLatin1StringView("filter"), MissingFilter, LastFilter);
    size.Background =
        static_cast<TColor>(reader.Integer(QLatin1StringView("background"), MissingBackground));
    // Validity is checked once, after all reads. Any single bad attribute discards the preset, and
    // EnterPreset then discards the document.
    if (!reader.Valid())
        return std::nullopt;
    return TResizeInfo{rtBySize, size, 0, 0};
}

std::optional<TResizeInfo> ReadByPercent(const QXmlStreamAttributes& attributes) {
    TAttributeReader reader(attributes);
    TByPercentInfo percent;
    percent.Percent = reader.Integer(QLatin1StringView("percent"), MissingPercent);
    percent.Filter = reader.Enumeration(QLatin1StringView("filter"), MissingFilter, LastFilter);
    if (!reader.Valid())
        return std::nullopt;
    return TResizeInfo{rtByPercent, percent, 0, 0};
}

// Walks the document: the root's "Name", its "SizeSettings" children and their "BySize" and
// "ByPercent" children. Anything else is passed over.
class TPresetDocumentReader {
public:
    explicit TPresetDocumentReader(const QByteArray& document) : FXml(document) {}

    std::vector<TResizePreset> Read() {
        // The loop stops at the first invalid element instead of reading on.
        while (!FXml.atEnd() && FValid) {
            const QXmlStreamReader::TokenType token = FXml.readNext();
            // A document type declaration ends the read at once with no presets.
            if (token == QXmlStreamReader::DTD)
                return {};
            if (token == QXmlStreamReader::StartElement)
                Enter();
            else if (token == QXmlStreamReader::EndElement)
                Leave();
        }
        // hasError covers XML that does not parse; FValid covers the rules this reader adds. In
        // either case the presets gathered so far are dropped.
        if (FXml.hasError() || !FValid)
            return {};
        return FPresets;
    }

private:
    void Enter() {
        // Depth counts open elements: 1 is the root, 2 its children, 3 their children. Each
        // depth-2 start resets FInSettings, so only presets under a SizeSettings element are read.
        // Elements deeper than 3 but within MaxPresetElementDepth are walked and ignored.
        if (++FDepth > MaxPresetElementDepth)
            FValid = false;
        else if (FDepth == 1)
            EnterRoot();
        else if (FDepth == 2)
            FInSettings = FXml.name() == u"SizeSettings";
        else if (FDepth == 3 && FInSettings)
            EnterPreset();
    }
    void Leave() {
        // Closing a depth-2 element clears FInSettings before the depth drops.
        if (FDepth == 2)
            FInSettings = false;
        --FDepth;
    }
    void EnterRoot() {
        const QXmlStreamAttributes attributes = FXml.attributes();
        // The root must carry a Name attribute or the document is rejected. Every preset read
        // afterwards is stored under this one name.
        FValid = attributes.hasAttribute(QLatin1StringView("Name"));
        FName = attributes.value(QLatin1StringView("Name")).toString();
    }
    void EnterPreset() {
        const QXmlStreamAttributes attributes = FXml.attributes();
        std::optional<TResizeInfo> info;
        if (FXml.name() == u"BySize")
            info = ReadBySize(attributes);
        else if (FXml.name() == u"ByPercent")
            info = ReadByPercent(attributes);
        else
            return;
        // A preset whose attributes fail makes the whole document invalid, not just that entry.
        // Elements at depth 3 with other names were already skipped above without effect.
        FValid = info.has_value();
        if (FValid)
            FPresets.push_back({FName, *info});
    }

    QXmlStreamReader FXml;
    std::vector<TResizePreset> FPresets;
    QString FName;
    int FDepth = 0;
    bool FInSettings = false;
    bool FValid = true;
};
} // namespace

std::vector<TResizePreset> ReadResizePresets(const QByteArray& document) {
    return TPresetDocumentReader(document).Read();
}

std::vector<TResizePreset> ReadResizePresetFile(const QString& path) {
    const QFileInfo info(path);
    // Directories, missing paths and files over the limit are turned away before any open or read.
    if (!info.isFile() || info.size() > MaxPresetFileBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // One byte past the limit is requested so that a file that grew after the size check is still
    // caught. With the 64 KiB limit, 65537 bytes read back means too large.
    const QByteArray document = file.read(MaxPresetFileBytes + 1);
    if (document.size() > MaxPresetFileBytes)
        return {};
    return ReadResizePresets(document);
}
