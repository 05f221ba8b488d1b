/*
 * Lets --set FIELD=VALUE change one field of whichever option record the job's format variant
 * holds. Each record type has a Fields overload that lists its settable fields as name and setter
 * pairs. The Int, Bool and Text helpers build these setters, and each checks the text before
 * storing it. SetFormatField visits the variant with TSetter, which searches that list for the
 * field. apply runs the assignments in the order given and stops at the first failure.
 */
#include "CliSetOptions.h"

#include <functional>
#include <optional>
#include <vector>

namespace {
// A setter returns false without touching the record when the text does not fit the field.
template <class R> struct TField {
    const char* Name;
    std::function<bool(R&, const QString&)> Set;
};

// Accepts true/1/yes and false/0/no in any letter case. Anything else, including empty text, gives
// no value.
std::optional<bool> ParseBool(const QString& text) {
    const QString t = text.toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
        return false;
    return std::nullopt;
}

// The whole text must convert to an int within low..high inclusive, and the result is then cast to
// the member's type. For example, with 0..100, "90" stores 90, while "9x" and "101" fail.
template <class R, class T> TField<R> Int(const char* name, T R::*member, int low, int high) {
    return {name, [member, low, high](R& record, const QString& text) {
                bool ok = false;
                const int value = text.toInt(&ok);
                if (!ok || value < low || value > high)
                    return false;
                record.*member = static_cast<T>(value);
                return true;
            }};
}

template <class R, class T> TField<R> Int(const char* name, T R::*member, TRange<int> range) {
    return Int(name, member, range.Min, range.Max);
}

template <class R> TField<R> Bool(const char* name, bool R::*member) {
    return {name, [member](R& record, const QString& text) {
                const std::optional<bool> value = ParseBool(text);
                if (value)
                    record.*member = *value;
                return value.has_value();
            }};
}

// Any text, even empty text, is stored as given, so a Text field never refuses a value.
template <class R> TField<R> Text(const char* name, QString R::*member) {
    return {name, [member](R& record, const QString& text) {
                record.*member = text;
                return true;
            }};
}

// The pointer argument only selects the overload by record type and is never dereferenced, which
// is why TSetter passes a null one.
std::vector<TField<TJpgFormatInfo>> Fields(TJpgFormatInfo*) {
    using R = TJpgFormatInfo;
    return {Int("Quality", &R::Quality, R::QualityRange),
            Int("Smooth", &R::Smooth, R::SmoothRange),
            Bool("OptimalHuffman", &R::OptimalHuffman),
            Bool("Progressive", &R::Progressive),
            Bool("KeepExif", &R::KeepExif),
            Bool("KeepIptc", &R::KeepIptc)};
}
std::vector<TField<TBmpFormatInfo>> Fields(TBmpFormatInfo*) {
    using R = TBmpFormatInfo;
    return {Int("ColorDepth", &R::ColorDepth, R::ColorDepthRange),
            Int("Compression", &R::Compression, R::CompressionRange)};
}
std::vector<TField<TPngFormatInfo>> Fields(TPngFormatInfo*) {
    using R = TPngFormatInfo;
    return {Int("ColorDepth", &R::ColorDepth, R::ColorDepthRange),
            Int("Compression", &R::Compression, R::CompressionRange),
            Int("Filter", &R::Filter, R::FilterRange), Bool("Interlaced", &R::Interlaced)};
}
std::vector<TField<TPdfFormatInfo>> Fields(TPdfFormatInfo*) {
    using R = TPdfFormatInfo;
    return {Int("Compression", &R::Compression, R::CompressionRange),
            Int("PageW", &R::PageW, R::PageWRange),
            Int("pageH", &R::pageH, R::PageHRange),
            Text("Author", &R::Author),
            Text("Creator", &R::Creator),
            Text("KeyWords", &R::KeyWords),
            Text("Producer", &R::Producer),
            Text("Subject", &R::Subject),
            Text("Title", &R::Title)};
}
std::vector<TField<TTgaFormatInfo>> Fields(TTgaFormatInfo*) {
    using R = TTgaFormatInfo;
    return {Int("ColorDepth", &R::ColorDepth, R::ColorDepthRange),
            Int("Compression", &R::Compression, R::CompressionRange)};
}
std::vector<TField<TTiffFormatInfo>> Fields(TTiffFormatInfo*) {
    using R = TTiffFormatInfo;
    return {Int("Compression", &R::Compression, R::CompressionRange),
            Int("ColorDepth", &R::ColorDepth, R::ColorDepthRange),
            Int("JpegQuality", &R::JpegQuality, R::JpegQualityRange),
            Int("ZipLevel", &R::ZipLevel, R::ZipLevelRange),
            Bool("KeepExif", &R::KeepExif),
            Bool("KeepIptc", &R::KeepIptc)};
}
std::vector<TField<TGifFormatInfo>> Fields(TGifFormatInfo*) {
    using R = TGifFormatInfo;
    return {Int("DelayTime", &R::DelayTime, R::DelayTimeRange), Bool("Interlaced", &R::Interlaced)};
}
std::vector<TField<TPsdFormatInfo>> Fields(TPsdFormatInfo*) {
    using R = TPsdFormatInfo;
    return {Int("ColorDepth", &R::ColorDepth, R::ColorDepthRange)};
}

// Holds references to the caller's field and value, so it lives only within one SetFormatField
// call.
struct TSetter {
    const QString& Field;
    const QString& Value;

    // A format without an option record holds the monostate alternative, and any --set on it
    // fails.
    TResult<> operator()(std::monostate) const {
        return TFailure{QStringLiteral("the format has no options")};
    }
    template <class R> TResult<> operator()(R& record) const {
        QStringList names;
        // Names are collected while the list is scanned. An unknown field therefore lists every
        // field of the record; for example, Foo on a GIF record lists DelayTime and Interlaced.
        for (const TField<R>& field : Fields(static_cast<R*>(nullptr))) {
            names << QString::fromLatin1(field.Name);
            if (Field.compare(QLatin1String(field.Name), Qt::CaseInsensitive) != 0)
                continue;
            // The first case-insensitive name match decides. A bad value for that field fails here
            // instead of trying another field.
            if (field.Set(record, Value))
                return {};
            return TFailure{QStringLiteral("bad value '%1' for %2").arg(Value, Field)};
        }
        return TFailure{QStringLiteral("unknown field '%1' (the format has %2)")
                            .arg(Field, names.join(QStringLiteral(", ")))};
    }
};
} // namespace

TResult<> SetFormatField(TFormatInfo& options, const QString& field, const QString& value) {
    return std::visit(TSetter{field, value}, options);
}

void TCliSetOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FSet);
}

TResult<> TCliSetOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    // Repeated --set options apply in command-line order, so a later assignment to the same field
    // overwrites an earlier one.
    for (const QString& assignment : parser.values(FSet)) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        // Refuses text without '=' (index -1) and an empty field name such as "=5". Everything
        // after the first '=' is the value, so Title=a=b sets Title to "a=b".
        if (equals <= 0)
            return TFailure{QStringLiteral("--set wants FIELD=VALUE, not '%1'").arg(assignment)};
        TResult<> set = SetFormatField(request.Job.PFormatInfo, assignment.left(equals),
                                       assignment.mid(equals + 1));
        if (!set.ok())
            return set;
    }
    return {};
}
