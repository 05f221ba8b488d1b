/*
 * Checks how an image filter is read from data/filter.xml under a home folder and turned into Qt's
 * filter list. The reader emits "Name|Value|" for each entry whose first non-blank child is an
 * Extension element, joined in file order. A missing file gives an error plus the built-in filter,
 * while a file that does not parse gives an error and an empty filter. ImageFilterToQt then turns
 * each name and pattern pair into one "Name (patterns)" string.
 */
#include "settings/ImageFilter.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {
// The loader appends "data/filter.xml" to the folder as given, so the folder needs its trailing
// slash; the file is rewritten on each call, so one home serves every case.
QString LoadFrom(const TTempHome& home, const QByteArray& xml) {
    home.writeFile(QStringLiteral("data/filter.xml"), xml);
    return LoadImageFilter(home.path() + QLatin1Char('/')).Filter;
}

// Only the very first child counts: a comment, another element, plain text or a lower-case
// extension there drops the entry, while whitespace-only text is skipped. The Name attribute is
// matched by exact case, so "name" gives no entry, and an empty Name still gives "|*.b|".
TEST(ImageFilter, EntriesWhoseFirstChildIsAnExtension) {
    const struct {
        const char* Name;
        const char* Xml;
        const char* Filter;
    } cases[] = {
        {"two entries",
         "<Filters><F Name=\"JPEG (*.jpg)\"><Extension Value=\"*.jpg\"/></F>"
         "<F Name=\"PNG (*.png)\"><Extension Value=\"*.png\"/></F></Filters>",
         "JPEG (*.jpg)|*.jpg|PNG (*.png)|*.png|"},
        {"blank text before the extension does not count",
         "<r>\n  <F Name=\"A\">\n    <Extension Value=\"*.a\"/>\n  </F>\n</r>", "A|*.a|"},
        {"first child a comment", "<r><F Name=\"A\"><!-- x --><Extension Value=\"*.a\"/></F></r>",
         ""},
        {"first child another element",
         "<r><F Name=\"A\"><Ext Value=\"*.b\"/><Extension Value=\"*.a\"/></F></r>", ""},
        {"first child text", "<r><F Name=\"A\">t<Extension Value=\"*.a\"/></F></r>", ""},
        {"extension in other case", "<r><F Name=\"A\"><extension Value=\"*.a\"/></F></r>", ""},
        {"no name",
         "<r><F name=\"A\"><Extension Value=\"*.a\"/></F><F Name=\"\">"
         "<Extension Value=\"*.b\"/></F></r>",
         "|*.b|"},
        {"no value", "<r><F Name=\"A\"><Extension/></F></r>", ""},
        {"no children", "<r><F Name=\"A\"/>text<!-- c --></r>", ""},
    };
    TTempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(LoadFrom(home, c.Xml), QString::fromUtf8(c.Filter));
    }
}

TEST(ImageFilter, MissingOrBrokenFileIsReported) {
    TTempHome home;
    const QString folder = home.path() + QLatin1Char('/');
    const TImageFilterResult missing = LoadImageFilter(folder);
    EXPECT_EQ(missing.Error, QStringLiteral("Can't load image filter.\n\rCheck file \"") + folder +
                                 QStringLiteral("data/filter.xml\" exists."));
    EXPECT_EQ(missing.Filter, BuiltInImageFilter());

    // Three unreadable inputs: a file cut off mid-tag, one whose DOCTYPE declares nested entities,
    // and raw binary bytes.
    for (const QByteArray& xml :
         {QByteArray("<r><F Name=\"A\"><Extension Value=\"*.a\"/></F><F"),
          QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>"),
          QByteArray("\x00\x01\x02", 3)}) {
        home.writeFile(QStringLiteral("data/filter.xml"), xml);
        const TImageFilterResult broken = LoadImageFilter(folder);
        // Unlike a missing file, a broken one does not fall back to the built-in filter.
        EXPECT_TRUE(broken.Filter.isEmpty());
        EXPECT_TRUE(broken.Error.startsWith(QStringLiteral("Can't load image filter.\n\r")));
    }
}

TEST(ImageFilter, TheShippedFileOffersTheCommonPhotoTypes) {
    const TImageFilterResult result =
        LoadImageFilter(QStringLiteral(ORVELLE_SOURCE_DIR) + QLatin1Char('/'));
    ASSERT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
    const QStringList qt = ImageFilterToQt(result.Filter);
    ASSERT_FALSE(qt.isEmpty());
    EXPECT_TRUE(qt.first().startsWith(QStringLiteral("All supported images (*.jpg *.jpeg ")));
    for (const char* pattern : {"*.jpeg", "*.tiff", "*.webp", "*.heic", "*.cr2", "*.nef", "*.dng"})
        EXPECT_TRUE(qt.first().contains(QLatin1String(pattern))) << pattern;
    EXPECT_EQ(qt.last(), QStringLiteral("All files (*)"));
}

TEST(ImageFilter, WindowsFormToQtForm) {
    // Traced: "JPEG|*.jpg;*.jpeg" becomes "JPEG (*.jpg *.jpeg)"; " *.png ;" is trimmed and its
    // empty tail dropped; "Empty" has no patterns and "Odd" has no partner, so both vanish.
    EXPECT_EQ(ImageFilterToQt(QStringLiteral("JPEG|*.jpg;*.jpeg|PNG| *.png ;|Empty||Odd")),
              QStringList({QStringLiteral("JPEG (*.jpg *.jpeg)"), QStringLiteral("PNG (*.png)")}));
    EXPECT_TRUE(ImageFilterToQt(QString()).isEmpty());
    const QStringList builtIn = ImageFilterToQt(BuiltInImageFilter());
    EXPECT_TRUE(builtIn.contains(QStringLiteral("All files (*)")));
    EXPECT_TRUE(builtIn.contains(QStringLiteral("JPG (*.jpg)")));
}
} // namespace
