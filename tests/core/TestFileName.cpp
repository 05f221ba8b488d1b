/*
 * Checks two name rules. SafeFileName turns any text into one path component that fits the byte
 * limit, with room left for a unique suffix and the extension. IsStorableFileName accepts only
 * names that stay inside their folder.
 */
#include "core/FileName.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {
// Only slashes and control characters become underscores, one for each character, so "a\tb\nc"
// plus DEL, U+0085 and NUL gives "a_b_c___". Marks such as backslash and colon stay, and a bare
// "." or ".." is replaced only when no extension follows it.
TEST(SafeFileName, ReplacesWhatCannotStandInOneComponent) {
    struct Case {
        const char* Name;
        QString In;
        QString Ext;
        QString Out;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("IMG_001"), QStringLiteral(".jpg"), QStringLiteral("IMG_001")},
        {"slash", QStringLiteral("05/30/2008"), QStringLiteral(".jpg"),
         QStringLiteral("05_30_2008")},
        {"parent folder", QStringLiteral("../../etc/x"), QStringLiteral(".jpg"),
         QStringLiteral(".._.._etc_x")},
        {"controls", QStringLiteral("a\tb\nc") + QChar(0x7F) + QChar(0x85) + QChar(0),
         QStringLiteral(".png"), QStringLiteral("a_b_c___")},
        {"ordinary marks stay", QStringLiteral("a\\b:c*d?\"<>|"), QStringLiteral(".jpg"),
         QStringLiteral("a\\b:c*d?\"<>|")},
        {"dot alone", QStringLiteral("."), QString(), QStringLiteral("_")},
        {"two dots alone", QStringLiteral(".."), QString(), QStringLiteral("__")},
        {"dots before an extension stay", QStringLiteral(".."), QStringLiteral(".jpg"),
         QStringLiteral("..")},
        {"empty", QString(), QStringLiteral(".jpg"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SafeFileName(c.In, c.Ext), c.Out);
    }
}

TEST(SafeFileName, FitsInTheByteLimitWithRoomForASuffix) {
    const QString ext = QStringLiteral(".jpg");
    // The budget is MaxFileNameBytes less UniqueSuffixBytes and less the four bytes of ".jpg".
    const int budget = MaxFileNameBytes - UniqueSuffixBytes - 4;
    struct Case {
        const char* Name;
        QString Unit;  // repeated far past the limit
        int UnitBytes; // its length in UTF-8
    };
    const Case cases[] = {
        {"ascii", QStringLiteral("a"), 1},
        {"two bytes", QString(QChar(0x00E9)), 2},
        {"three bytes", QString(QChar(0x6F22)), 3},
        {"four bytes, never split", QString::fromUcs4(U"\U0001F4F7", 1), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Three hundred units lie far past the budget, so the cut must land within one unit below
        // it, on a whole character, and leave valid UTF-8 that decodes back to the same string.
        const QString safe = SafeFileName(c.Unit.repeated(300), ext);
        EXPECT_LE(safe.toUtf8().size(), budget);
        EXPECT_GT(safe.toUtf8().size(), budget - c.UnitBytes);
        EXPECT_EQ(safe.toUtf8().size() % c.UnitBytes, 0);
        EXPECT_EQ(QString::fromUtf8(safe.toUtf8()), safe);
    }
    const QString fits = QString(budget, QLatin1Char('a'));
    // A name already at the budget comes back unchanged.
    EXPECT_EQ(SafeFileName(fits, ext), fits);
}
TEST(FileName, OnlyNamesThatStayInTheirFolder) {
    const struct {
        QString Name;
        bool Storable;
    } cases[] = {
        {QStringLiteral("Logo"), true},         {QStringLiteral("My logo (c) 2024"), true},
        {QStringLiteral(".hidden"), true},      {QStringLiteral("back\\slash"), true},
        {QStringLiteral("Ünïcødé 写真"), true}, {QString(), false},
        {QStringLiteral("."), false},           {QStringLiteral(".."), false},
        {QStringLiteral("a/b"), false},         {QStringLiteral("../escape"), false},
        {QStringLiteral("/abs"), false},        {QStringLiteral("tab\there"), false},
        {QStringLiteral("line\nbreak"), false}, {QString(QChar(0xD800)), false},
        {QString(251, QLatin1Char('a')), true}, {QString(252, QLatin1Char('a')), false},
        {QString(84, QChar(0x5199)), false}, // 252 bytes of UTF-8 and the extension
    };
    // With ".xml", 251 ASCII characters pass and 252 fail, so name and extension together may hold
    // at most 255 bytes. A lone surrogate, any slash, tabs and line breaks are refused, while a
    // backslash is kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        EXPECT_EQ(IsStorableFileName(c.Name, QStringLiteral(".xml")), c.Storable);
    }
}
} // namespace
