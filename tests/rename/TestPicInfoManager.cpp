/*
 * Tests TKoPictureInfoManager's replacement of brace tokens with values. Those values come from a
 * counter, the file path, the clock, EXIF fields, image information and the destination size after
 * resize and border. The fixture pins the clock with SetClock(FixedNow) so date tokens are fixed,
 * and full() fills the arguments most tests share. The counter lives in the manager: it advances
 * once per call whose text holds the token and starts again at 001 after ResetCounter.
 * SetFlag(Rename) and SetFlag(WarterMark) choose different separators for dates, times and
 * fractions.
 */
#include "rename/PicInfoManager.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
// 7 March 2024, 09:08:05 local time: every "current" date and time of these tests.
QDateTime FixedNow() {
    return QDateTime(QDate(2024, 3, 7), QTime(9, 8, 5));
}

// A 4000 by 3000 picture at 300 dpi with capture information; its 0.004 s exposure reads as 1/250.
TImageInfo Photo() {
    TImageInfo image;
    image.OriginalWidth = 4000;
    image.OriginalHeight = 3000;
    image.DpiX = 300;
    image.DpiY = 300;
    image.EXIF_Model = QStringLiteral("Canon EOS 40D");
    image.EXIF_Software = QStringLiteral("GIMP 2.4.5");
    image.EXIF_ExposureTime = 0.004;
    image.EXIF_FNumber = 2.8;
    image.EXIF_FocalLength = 50;
    image.EXIF_DateTimeOriginal = QStringLiteral("2008:05:30 15:56:01");
    return image;
}

TResizeInfo ByPercent(int percent) {
    return {rtByPercent, TByPercentInfo{percent, rfBilinear}, 0, 0};
}

// Builds a border with the same width on all four sides.
TBorderInfo Border(int side, TBorderMode method) {
    TBorderInfo border;
    border.Left = border.Right = border.Top = border.Bottom = side;
    border.BorderMethod = method;
    border.ApplyBorder = true;
    return border;
}

class Wildcards : public testing::Test {
protected:
    // The clock is set before any substitution, so every "now" value comes from FixedNow.
    Wildcards() { wildcards.SetClock(FixedNow); }

    // The default path has two dots in its name, so name cutting is exercised; a null resize and
    // border mean the destination size is the source size.
    QString full(const QString& text, const TImageInfo& image = Photo(),
                 const QString& path = QStringLiteral("/pics/holiday.photo.jpg"),
                 const TResizeInfo* resize = nullptr, const TBorderInfo* border = nullptr) {
        return wildcards.ReplaceWildCard(text, &image, resize, border, path);
    }

    TKoPictureInfoManager wildcards;
};

TEST_F(Wildcards, CounterAdvancesOncePerCallThatHoldsIt) {
    struct Step {
        const char* Text;
        const char* Expected;
        int SetBefore; // -1000: leave the counter alone
    };
    // The counter is padded to three digits and wider values are written as they are, for example
    // 1000 and 1234. SetCounter(n) makes the next value n + 1, so setting 99 gives 100 and setting
    // 8 gives 009. Negative values are not padded: -1 gives 0 and -5 gives -4. Setting the largest
    // int wraps to the smallest. A call without the token does not advance the counter, tokens
    // match in any case, and two tokens in one call share one value.
    const Step steps[] = {
        {"IMG_{Counter}", "IMG_001", -1000},
        {"IMG_{Counter}", "IMG_002", -1000},
        {"no token at all", "no token at all", -1000},
        {"{counter}", "003", -1000},
        {"{COUNTER}", "004", -1000},
        {"{Counter}-{Counter}", "005-005", -1000},
        {"{Counter}", "006", -1000},
        {"IMG_{Counter}", "IMG_100", 99},
        {"{Counter}", "009", 8},
        {"{Counter}", "010", -1000},
        {"{Counter}", "099", 98},
        {"{Counter}", "1000", 999},
        {"{Counter}", "1234", 1233},
        {"{Counter}", "0", -1},
        {"{Counter}", "-4", -5},
        {"{Counter}", "-2147483648", 2147483647},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Expected);
        if (step.SetBefore != -1000)
            wildcards.SetCounter(step.SetBefore);
        EXPECT_EQ(full(QString::fromLatin1(step.Text)), QString::fromLatin1(step.Expected));
    }
    // After ResetCounter the next value is 001 again.
    wildcards.ResetCounter();
    EXPECT_EQ(full(QStringLiteral("{Counter}")), QStringLiteral("001"));
}

// Each line is a separate substitution, so the counter advances per line that holds it. The empty
// line stays empty. An empty list gives a single empty string. A null image returns the lines
// unchanged without advancing, which is why the last call continues at 003.
TEST_F(Wildcards, ListSubstitutionAdvancesTheCounterPerLine) {
    const QStringList lines{QStringLiteral("No. {Counter}"), QString(),
                            QStringLiteral("{Counter} of {EXIF_Model}")};
    const TImageInfo image = Photo();
    EXPECT_EQ(wildcards.ReplaceWildcardByList(lines, &image, nullptr, nullptr, QString()),
              (QStringList{QStringLiteral("No. 001"), QString(),
                           QStringLiteral("002 of Canon EOS 40D")}));
    EXPECT_EQ(wildcards.ReplaceWildcardByList({}, &image, nullptr, nullptr, QString()),
              QStringList{QString()});
    EXPECT_EQ(wildcards.ReplaceWildcardByList(lines, nullptr, nullptr, nullptr, QString()), lines);
    EXPECT_EQ(wildcards.ReplaceWildcardByList(lines, &image),
              (QStringList{QStringLiteral("No. 003"), QString(),
                           QStringLiteral("004 of Canon EOS 40D")}));
}

// Without image information the text comes back untouched. The counter does not move either: the
// first real call afterwards still gives 001.
TEST_F(Wildcards, AbsentImageInformationLeavesTextAndCounterAlone) {
    const QString text = QStringLiteral("{Original_Name}_{Counter}_{TIME_Year}");
    EXPECT_EQ(wildcards.ReplaceWildCard(text, nullptr, nullptr, nullptr, QStringLiteral("/a.jpg")),
              text);
    EXPECT_EQ(wildcards.ReplaceWildcard(text, nullptr), text);
    EXPECT_EQ(full(QStringLiteral("{Counter}")), QStringLiteral("001"));
}

// Rename is the result expected under the Rename flag and WarterMark the result under the
// WarterMark flag. The rename forms use '-' where the watermark forms use '/' and ':'.
struct ValueCase {
    const char* Name;
    const char* Token;
    const char* Rename;
    const char* WarterMark;
};

class WildcardValues : public Wildcards, public testing::WithParamInterface<ValueCase> {};

TEST_P(WildcardValues, UnderBothFlags) {
    const ValueCase& c = GetParam();
    TTempHome home;
    // The file's modification time is fixed at 2021-02-03 04:05:06 so the modified-date token has
    // a known value.
    const QString path = home.writeFile(QStringLiteral("pics/holiday.photo.jpg"), "x");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)),
                                 QFileDevice::FileModificationTime));
    file.close();
    // A 50 percent resize turns the 4000 by 3000 source into a 2000 by 1500 destination.
    const TResizeInfo half = ByPercent(50);

    wildcards.SetFlag(Rename);
    EXPECT_EQ(full(QString::fromLatin1(c.Token), Photo(), path, &half),
              QString::fromLatin1(c.Rename));
    wildcards.SetFlag(WarterMark);
    EXPECT_EQ(full(QString::fromLatin1(c.Token), Photo(), path, &half),
              QString::fromLatin1(c.WarterMark));
}

// Token names match in any case, including the odd casing in IMage_DstHeight. Unknown tokens and
// an unclosed brace are left as typed. The current date appears as month-day-year.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, WildcardValues,
    testing::Values(
        ValueCase{"OriginalName", "{Original_Name}", "holiday.photo", "holiday.photo"},
        ValueCase{"Date", "{TIME_Date}", "03-07-2024", "03-07-2024"},
        ValueCase{"YearMonthDay", "{TIME_Year}-{TIME_Month}-{TIME_Day}", "2024-03-07",
                  "2024-03-07"},
        ValueCase{"Model", "{EXIF_Model}", "Canon EOS 40D", "Canon EOS 40D"},
        ValueCase{"SoftwareInLowerCase", "{exif_software}", "GIMP 2.4.5", "GIMP 2.4.5"},
        ValueCase{"Exposure", "{EXIF_ExposureTime}", "1-250", "1/250"},
        ValueCase{"FNumberAndFocalLength", "{EXIF_FNumber} {EXIF_FocalLength}", "2.8 50", "2.8 50"},
        ValueCase{"DateOriginal", "{EXIF_DateOriginal}", "05-30-2008", "05/30/2008"},
        ValueCase{"TimeOriginal", "{EXIF_TimeOriginal}", "15-56-01", "15:56:01"},
        ValueCase{"SourceSize", "{IMAGE_Width}x{IMAGE_Height}", "4000x3000", "4000x3000"},
        ValueCase{"BitDepthAndDpi", "{IMAGE_BitDepth} bit {IMAGE_DPI} dpi", "24 bit 300 dpi",
                  "24 bit 300 dpi"},
        ValueCase{"ModifiedDate", "{IMAGE_ModifiedDate}", "02-03-2021-04-05-06",
                  "02/03/2021 04:05:06"},
        ValueCase{"DstSize", "{IMAGE_DstSize}", "2000x1500", "2000x1500"},
        ValueCase{"DstWidthAndHeight", "{IMAGE_DstWidth}/{IMage_DstHeight}", "2000/1500",
                  "2000/1500"},
        ValueCase{"NotTokens", "{Nope} {Counter", "{Nope} {Counter", "{Nope} {Counter"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.Name); });

// For a file that does not exist, the file dates fall back to 30 December 1899 at midnight,
// written with each flag's separators.
TEST_F(Wildcards, FileDatesOfAMissingFileAreTheDateTimeOrigin) {
    wildcards.SetFlag(Rename);
    EXPECT_EQ(full(QStringLiteral("{IMAGE_CreateDate}"), Photo(), QStringLiteral("/no/such.jpg")),
              QStringLiteral("12-30-1899-00-00-00"));
    wildcards.SetFlag(WarterMark);
    EXPECT_EQ(full(QStringLiteral("{IMAGE_ModifiedDate}"), Photo(), QStringLiteral("/no/such.jpg")),
              QStringLiteral("12/30/1899 00:00:00"));
}

// Numeric capture fields default to -1 and text fields to empty, while the capture date and time
// fall back to the pinned clock.
TEST_F(Wildcards, ImageWithoutExif) {
    const TImageInfo bare;
    EXPECT_EQ(full(QStringLiteral("{EXIF_ExposureTime}|{EXIF_FNumber}|{EXIF_FocalLength}|"
                                  "{EXIF_Model}|{EXIF_Software}|{EXIF_DateOriginal}|"
                                  "{EXIF_TimeOriginal}"),
                   bare),
              QStringLiteral("-1|-1|-1|||03/07/2024|09:08:05"));
}

// Any capture date that is not a valid date and time in the colon form reads as the clock's now.
// This covers blanks, zeros, month 13, hour 25, dashes and plain garbage.
TEST_F(Wildcards, MalformedCaptureDateReadsAsNow) {
    const char* const texts[] = {"    :  :     :  :  ", "0000:00:00 00:00:00",
                                 "2008:13:01 10:00:00", "2008:05:30 25:00:00",
                                 "2008-05-30",          "garbage"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TImageInfo image = Photo();
        image.EXIF_DateTimeOriginal = QString::fromLatin1(text);
        EXPECT_EQ(full(QStringLiteral("{EXIF_DateOriginal} {EXIF_TimeOriginal}"), image),
                  QStringLiteral("03/07/2024 09:08:05"));
    }
}

TEST_F(Wildcards, ExposureTimeAsAFraction) {
    struct Case {
        double Seconds;
        const char* Text;
    };
    // The fraction is 1 over the reciprocal of the seconds, cut to a whole number: 0.004 gives
    // 250, 0.4 gives 2.5 and so 2, and 2 s gives 0.5 and so 0. Zero, negative and vanishingly
    // small times all give -1.
    const Case cases[] = {
        {0.004, "1/250"}, {0.00625, "1/160"}, {2, "1/0"}, {0.5, "1/2"},   {0.4, "1/2"},
        {1.0 / 3, "1/3"}, {-1, "-1"},         {0, "-1"},  {1e-300, "-1"}, {0.2, "1/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Seconds);
        TImageInfo image = Photo();
        image.EXIF_ExposureTime = c.Seconds;
        EXPECT_EQ(full(QStringLiteral("{EXIF_ExposureTime}"), image), QString::fromLatin1(c.Text));
    }
}

TEST_F(Wildcards, DestinationSize) {
    struct Case {
        const char* Name;
        std::optional<TResizeInfo> Resize;
        std::optional<TBorderInfo> Border;
        const char* Size;
    };
    // Same widths as the pixel border, but switched off, so its case must leave the size alone.
    TBorderInfo unused = Border(10, byPixel);
    unused.ApplyBorder = false;
    // The border adds left plus right and top plus bottom after the resize: half of 4000 is 2000,
    // plus 10 and 10 makes 2020. The percent method is counted the same way as pixels.
    const Case cases[] = {
        {"no resize", std::nullopt, std::nullopt, "4000x3000"},
        {"half", ByPercent(50), std::nullopt, "2000x1500"},
        {"pixel border", std::nullopt, Border(10, byPixel), "4020x3020"},
        {"percent border as it stands", std::nullopt, Border(10, byPersent), "4020x3020"},
        {"half with border", ByPercent(50), Border(10, byPixel), "2020x1520"},
        {"border not applied", std::nullopt, unused, "4000x3000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(full(QStringLiteral("{IMAGE_DstSize}"), Photo(), QStringLiteral("/a.jpg"),
                       c.Resize ? &*c.Resize : nullptr, c.Border ? &*c.Border : nullptr),
                  QString::fromLatin1(c.Size));
    }
}

// The name is cut at the last dot of the whole path. A name without a dot gives an empty name, and
// a dot in a folder name gives the text before it, "my".
TEST_F(Wildcards, OriginalNameCutsAtTheLastDot) {
    EXPECT_EQ(full(QStringLiteral("[{Original_Name}]"), Photo(), QStringLiteral("/pics/README")),
              QStringLiteral("[]"));
    EXPECT_EQ(full(QStringLiteral("{Original_Name}"), Photo(), QStringLiteral("/my.pics/photo")),
              QStringLiteral("my"));
}

// A value put in is searched again for later tokens, so a file named {Counter} turns into 001.
TEST_F(Wildcards, InsertedValuesAreSearchedForLaterTokens) {
    EXPECT_EQ(full(QStringLiteral("{Original_Name}"), Photo(), QStringLiteral("/p/{Counter}.jpg")),
              QStringLiteral("001"));
}

// The image-only call has no path, resize or border, so name, file-date and destination tokens
// become empty while the counter and image size still resolve. FindStringByWildcard gives empty
// strings for ids -1, 0 and 17 to 22, yet advances the counter, reaching 002.
TEST_F(Wildcards, ImageOnlySubstitutionEmptiesNameFileDatesAndDestination) {
    const TImageInfo image = Photo();
    EXPECT_EQ(wildcards.ReplaceWildcard(
                  QStringLiteral("[{Original_Name}|{IMAGE_CreateDate}|{IMAGE_ModifiedDate}|"
                                 "{IMAGE_DstSize}|{IMAGE_DstWidth}|{IMage_DstHeight}]"
                                 "{Counter}_{IMAGE_Width}"),
                  &image),
              QStringLiteral("[|||||]001_4000"));
    for (int id : {-1, 0, 17, 18, 19, 20, 21, 22})
        EXPECT_TRUE(wildcards.FindStringByWildcard(id, &image).isEmpty()) << id;
    EXPECT_EQ(wildcards.FindStringByWildcard(wildcards.IndexOf(QStringLiteral("Counter")), &image),
              QStringLiteral("002"));
}

// FindWildCardByDes maps a description to its token and IndexOf maps it to its id. Both compare
// with case, so "counter" finds nothing and gives -1. Descriptions are used exactly as spelled in
// the table, including "Destionation". The loop checks every entry of info both ways.
TEST_F(Wildcards, DescriptionsMapBackToTokens) {
    EXPECT_EQ(wildcards.FindWildCardByDes(QStringLiteral("Destionation Image Height")),
              QStringLiteral("{IMage_DstHeight}"));
    EXPECT_EQ(wildcards.IndexOf(QStringLiteral("Original Name")), 0);
    EXPECT_EQ(wildcards.IndexOf(QStringLiteral("Counter")), 1);
    EXPECT_TRUE(wildcards.FindWildCardByDes(QStringLiteral("counter")).isEmpty());
    EXPECT_EQ(wildcards.IndexOf(QStringLiteral("counter")), -1);
    EXPECT_TRUE(wildcards.FindWildCardByDes(QStringLiteral("-")).isEmpty());
    for (const TWildcatData& entry : wildcards.info) {
        SCOPED_TRACE(entry.strWildcatDesc.toStdString());
        EXPECT_EQ(wildcards.IndexOf(entry.strWildcatDesc), entry.WildcatId);
        EXPECT_EQ(wildcards.FindWildCardByDes(entry.strWildcatDesc), entry.strWildcat);
    }
}

TEST_F(Wildcards, GroupCodesPlaceTheMenuSeparators) {
    // The wildcard menu puts separators at 2 and after the last entry of groups 22, 21, 20.
    const auto lastOfGroup = [&](int group) {
        // Gives the id of the last entry in the group, or -1 when the group has no entry.
        int last = -1;
        for (const TWildcatData& entry : wildcards.info) {
            if (entry.InfoType == group)
                last = entry.WildcatId;
        }
        return last;
    };
    // By these checks the last ids of groups 22, 21, 20 and 23 are 4, 11, 16 and 21.
    EXPECT_EQ(lastOfGroup(22) + 3, 7);
    EXPECT_EQ(lastOfGroup(21) + 4, 15);
    EXPECT_EQ(lastOfGroup(20) + 6, 22);
    EXPECT_EQ(lastOfGroup(23), 21);
}
} // namespace
