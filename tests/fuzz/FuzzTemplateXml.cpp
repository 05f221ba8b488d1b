#include "FuzzTargets.h"

#include "FuzzRecordCompare.h"
#include "FuzzSupport.h"

#include "templates/UnitTemplateFile.h"

namespace {
const QString TemplateName = QStringLiteral("fuzzed");

QByteArray Written(const QString& path, const TWatermarkInfo& settings) {
    FuzzCheck(WriteTemplateFile(path, TemplateName, &settings),
              "an accepted template can be written");
    return ReadFuzzFile(path);
}
} // namespace

void FuzzTemplateXml(const QByteArray& data) {
    const TTemplateFileResult read = ReadTemplateFile(WriteFuzzFile("template/in.xml", data));
    FuzzCheck(read.Exists, "the file exists");
    FuzzCheck(read.Settings.has_value() != !read.Error.isEmpty(),
              "a template is either read or refused with a reason");
    if (!read.Settings)
        return;
    const QString copy = FuzzScratch() + QStringLiteral("template/copy.xml");
    const QByteArray first = Written(copy, *read.Settings);
    const TTemplateFileResult again = ReadTemplateFile(copy);
    FuzzCheck(again.Settings.has_value(), "a written template reads back", again.Error);
    FuzzCheck(WatermarkDifferences(*read.Settings, *again.Settings, true).isEmpty(),
              "a template reads back as written",
              WatermarkDifferences(*read.Settings, *again.Settings, true).join(u' '));
    FuzzCheck(Written(copy, *again.Settings) == first, "writing what was read back is stable");
}
