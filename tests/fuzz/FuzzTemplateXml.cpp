/*
 * Fuzzes the template reader: the input is written to a file and read, and a refusal must carry a
 * reason while success must carry a record. An accepted template is written under a fixed name,
 * read back to a record with no differences (WatermarkDifferences with true), and written again
 * from that second record, which must give the same bytes as the first write.
 */
#include "FuzzTargets.h"

#include "FuzzRecordCompare.h"
#include "FuzzSupport.h"

#include "templates/TemplateFile.h"

namespace {
const QString TemplateName = QStringLiteral("fuzzed");

// Writing must succeed for any template the reader accepted; the written bytes are returned so two
// writes can be compared.
QByteArray Written(const QString& path, const TWatermarkInfo& settings) {
    FuzzCheck(WriteTemplateFile(path, TemplateName, &settings).ok(),
              "an accepted template can be written");
    return ReadFuzzFile(path);
}
} // namespace

void FuzzTemplateXml(const QByteArray& data) {
    const TResult<std::optional<TWatermarkInfo>> read =
        ReadTemplateFile(WriteFuzzFile("template/in.xml", data));
    FuzzCheck(!read.ok() || read.value().has_value(), "the file exists");
    FuzzCheck(read.ok() == read.error().isEmpty(),
              "a template is either read or refused with a reason");
    if (!read.ok())
        return;
    const TWatermarkInfo& first = *read.value();
    const QString copy = FuzzScratch() + QStringLiteral("template/copy.xml");
    const QByteArray written = Written(copy, first);
    const TResult<std::optional<TWatermarkInfo>> again = ReadTemplateFile(copy);
    FuzzCheck(again.ok() && again.value().has_value(), "a written template reads back",
              again.error());
    const TWatermarkInfo& second = *again.value();
    FuzzCheck(WatermarkDifferences(first, second, true).isEmpty(),
              "a template reads back as written",
              WatermarkDifferences(first, second, true).join(u' '));
    // Both writes go to the same path, so the first write's bytes were read into memory before
    // this one overwrites the file.
    FuzzCheck(Written(copy, second) == written, "writing what was read back is stable");
}
