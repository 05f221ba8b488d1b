/*
 * Builds the file-dialog filter string, in the form "Name|patterns|Name|patterns|", either from
 * data/filter.xml under the program folder or from the supported extensions, and converts such a
 * string into Qt's "Name (patterns)" list.
 */
#include "settings/ImageFilter.h"

#include "core/Utility.h"
#include "core/XmlDocument.h"

#include <QFileInfo>

namespace {
QString FilterError(const QString& detail) {
    return QStringLiteral("Can't load image filter.\n\r") + detail;
}

// The "Extension" element that makes a child of the root a used entry, or null.
const TXmlNode* EntryExtension(const TXmlNode& entry) {
    // An entry counts only when it is an element with a Name attribute whose first child is an
    // Extension element with a Value; other children are skipped.
    if (entry.Kind != TXmlNode::xnElement || !entry.HasAttribute(QLatin1String("Name")) ||
        entry.Children.empty())
        return nullptr;
    const TXmlNode& first = entry.Children.front();
    if (!first.IsElement(u"Extension") || !first.HasAttribute(QLatin1String("Value")))
        return nullptr;
    return &first;
}

QString Pattern(const QString& extension) {
    return QLatin1Char('*') + extension;
}
} // namespace

TImageFilterResult LoadImageFilter(const QString& programFolder) {
    const QString path = programFolder + QStringLiteral("data/filter.xml");
    if (!QFileInfo::exists(path))
        return {BuiltInImageFilter(),
                FilterError(QStringLiteral("Check file \"%1\" exists.").arg(path))};
    const TXmlDocument document = LoadXmlDocument(path);
    if (!document.Root)
        return {QString(), FilterError(QStringLiteral("\"%1\": %2").arg(path, document.Error))};
    QString filter;
    for (const TXmlNode& entry : document.Root->Children) {
        if (const TXmlNode* extension = EntryExtension(entry))
            filter += entry.Attribute(QLatin1String("Name")) + QLatin1Char('|') +
                      extension->Attribute(QLatin1String("Value")) + QLatin1Char('|');
    }
    return {filter, QString()};
}

QString BuiltInImageFilter() {
    QStringList all;
    QString single;
    for (const QString& extension : SupportedImageExtensions()) {
        all << Pattern(extension);
        single +=
            extension.mid(1).toUpper() + QLatin1Char('|') + Pattern(extension) + QLatin1Char('|');
    }
    return QStringLiteral("All supported images|") + all.join(QLatin1Char(';')) +
           QStringLiteral("|All files|*|") + single;
}

QStringList ImageFilterToQt(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // Parts are read in name/pattern pairs; the empty part after a trailing '|' has no partner and
    // is skipped, so "Images|*.jpg; *.png|" gives "Images (*.jpg *.png)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        patterns.removeAll(QString());
        // A pair whose patterns are all blank is dropped.
        if (!patterns.isEmpty())
            result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return result;
}
