/*
 * Replaces wildcard tokens such as "{Counter}" in text with values from the image information, the
 * file at a path, the resize and border settings, the clock and a running counter. The constructor
 * builds the token catalogue once. Substitute walks the catalogue in id order and asks a lookup
 * only for tokens that occur in the text. The full lookup handles the file- and size-dependent
 * tokens itself and passes every other id to the image-only lookup. FFlag chooses the date and
 * exposure patterns and FNow supplies the current time. Counter advances on each {Counter} lookup,
 * so its value depends on how many texts containing the token were processed before.
 */
#include "rename/PicInfoManager.h"

#include "core/Round.h"
#include "core/Utility.h"
#include "geometry/ResizeManager.h"

#include <cmath>
#include <optional>

namespace {
// Each id equals its entry's position in InitWildcatData's table, and Substitute relies on this.
enum TWildcatId {
    wiOriginalName = 0,
    wiCounter = 1,
    wiDate = 2,
    wiYear = 3,
    wiMonth = 4,
    wiDay = 5,
    wiModel = 6,
    wiSoftware = 7,
    wiExposureTime = 8,
    wiFNumber = 9,
    wiDateOriginal = 10,
    wiTimeOriginal = 11,
    wiFocalLength = 12,
    wiWidth = 13,
    wiHeight = 14,
    wiBitDepth = 15,
    wiDpi = 16,
    wiCreateDate = 17,
    wiModifiedDate = 18,
    wiDstSize = 19,
    wiDstWidth = 20,
    wiDstHeight = 21
};

// The locale's separators that "/" and ":" of a date pattern stand for.
const QString DateSeparator = QStringLiteral("/");
const QString TimeSeparator = QStringLiteral(":");

// The reciprocal of an exposure time must fit the 64-bit integer it is written as.
constexpr long double MaxShutterDenominator = 9.2e18L;

// Each format family has one pattern for the capture date, one for the capture time, one for file
// dates, and a prefix written before the exposure denominator.
struct TFlagPatterns {
    const char* DateOriginal;
    const char* TimeOriginal;
    const char* FileDate;
    const char* ExposurePrefix;
};
// An exposure of 1/250 s is written "1-250" here and "1/250" with the watermark patterns.
constexpr TFlagPatterns RenamePatterns{"MM-DD-YYYY", "HH-MM-SS", "MM-DD-YYYY-hh-mm-ss", "1-"};
constexpr TFlagPatterns WarterMarkPatterns{"MM/DD/YYYY", "HH:MM:SS", "MM/DD/YYYY hh:mm:ss", "1/"};

const TFlagPatterns& PatternsOf(PicFlag flag) {
    // Any flag other than Rename uses the watermark patterns.
    return flag == Rename ? RenamePatterns : WarterMarkPatterns;
}

std::array<TWildcatData, WildcatCount> InitWildcatData() {
    struct Entry {
        int Group;
        const char* Token;
        const char* Description;
    };
    // Entries are listed in id order; Group only sorts the tokens into menu groups. Matching
    // ignores case, so a token's capital letters have no effect on matching.
    static constexpr std::array<Entry, WildcatCount> entries{{
        {22, "{Original_Name}", "Original Name"},
        {22, "{Counter}", "Counter"},
        {22, "{TIME_Date}", "Date(MM-DD-YY)"},
        {22, "{TIME_Year}", "Year"},
        {22, "{TIME_Month}", "Month"},
        {21, "{TIME_Day}", "Day"},
        {21, "{EXIF_Model}", "EXIF Model"},
        {21, "{EXIF_Software}", "EXIF Software"},
        {21, "{EXIF_ExposureTime}", "EXIF ExposureTime"},
        {21, "{EXIF_FNumber}", "EXIF FNumber"},
        {21, "{EXIF_DateOriginal}", "EXIF DateOriginal"},
        {21, "{EXIF_TimeOriginal}", "EXIF TimeOriginal"},
        {20, "{EXIF_FocalLength}", "EXIF FocalLength"},
        {20, "{IMAGE_Width}", "Source Image Width"},
        {20, "{IMAGE_Height}", "Source Image Height"},
        {20, "{IMAGE_BitDepth}", "Source Image BitDepth"},
        {20, "{IMAGE_DPI}", "Source Image DPI"},
        {23, "{IMAGE_CreateDate}", "Source Image CreateDate"},
        {23, "{IMAGE_ModifiedDate}", "Source Image ModifiedDate"},
        {23, "{IMAGE_DstSize}", "Destionation Image Size"},
        {23, "{IMAGE_DstWidth}", "Destionation Image Width"},
        {23, "{IMage_DstHeight}", "Destionation Image Height"},
    }};
    std::array<TWildcatData, WildcatCount> catalogue;
    for (int id = 0; id < WildcatCount; ++id)
        catalogue[id] = {entries[id].Group, id, QString::fromLatin1(entries[id].Token),
                         QString::fromLatin1(entries[id].Description)};
    return catalogue;
}

// 7 gives "07"; values with two or more digits are left as they are.
QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

// Writes a date and time by a pattern: YYYY year, MM month (minutes right after an hour
// field), DD day, HH hour, SS seconds, in either case; "/" and ":" are the locale's
// separators; anything else is copied.
QString FormatDateTime(QDate date, QTime time, const QString& pattern) {
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i].toLower();
        // A run of the same letter is consumed as one field, so "YY" still writes a four-digit
        // year and "dd" means the same as "DD".
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        if (c == QLatin1Char('y'))
            out += QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        else if (c == QLatin1Char('m'))
            out += TwoDigits(afterHour ? time.minute() : date.month());
        else if (c == QLatin1Char('d'))
            out += TwoDigits(date.day());
        else if (c == QLatin1Char('h'))
            out += TwoDigits(time.hour());
        else if (c == QLatin1Char('s'))
            out += TwoDigits(time.second());
        else if (c == QLatin1Char('/'))
            out += QString(DateSeparator).repeated(run);
        else if (c == QLatin1Char(':'))
            out += QString(TimeSeparator).repeated(run);
        else
            out += pattern.mid(i, run);
        // Only letter runs change afterHour, so in "hh:mm" the ":" between them keeps minutes
        // selected, while "hh-dd-mm" writes the month.
        if (c.isLetter())
            afterHour = c == QLatin1Char('h');
        i += run;
    }
    return out;
}

bool AllDigits(QStringView text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // An empty view does not count as digits.
    return !text.isEmpty();
}

struct TDateAndTime {
    QDate Date;
    QTime Time;
};

// An EXIF date-time "YYYY:MM:DD HH:MM:SS": the year is the first 4 characters, month and day
// the 5 after the first 5, the time the last 8. Empty when these do not make a date-time.
std::optional<TDateAndTime> ParseExifDateTime(const QString& text) {
    // The characters at positions 4 and 7 are not checked. "2021:03:04 10:20:30" gives 4 March
    // 2021 at 10:20:30.
    if (text.size() < 10)
        return std::nullopt;
    const QStringView year = QStringView(text).left(4);
    const QStringView month = QStringView(text).mid(5, 2);
    const QStringView day = QStringView(text).mid(8, 2);
    const QString clock = text.right(8);
    if (!AllDigits(year) || !AllDigits(month) || !AllDigits(day))
        return std::nullopt;
    // A month of 13 or a date of 30 February gives an invalid QDate and is rejected below.
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    // The clock must be exactly two digits, colon, two digits, colon, two digits.
    const QTime time = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return TDateAndTime{date, time};
}

QString Decimal(double value) {
    // 'g' with 15 significant digits drops trailing zeros: 2.8 gives "2.8" and 50 gives "50".
    return QString::number(value, 'g', 15);
}

QString DestinationValue(int id, QSize target) {
    if (id == wiDstWidth)
        return QString::number(target.width());
    if (id == wiDstHeight)
        return QString::number(target.height());
    // Any other id gets both sizes, for example "800x600".
    return QString::number(target.width()) + QLatin1Char('x') + QString::number(target.height());
}
} // namespace

TKoPictureInfoManager::TKoPictureInfoManager()
    : info(InitWildcatData()), FNow([] { return QDateTime::currentDateTime(); }) {
    // The counter starts at zero, so the first {Counter} gives "001".
    ResetCounter();
}

QString TKoPictureInfoManager::ReplaceWildCard(const QString& text, const TImageInfo* image,
                                               const TResizeInfo* resize, const TBorderInfo* border,
                                               const QString& path) {
    // Without image information the text is returned unchanged, even if it contains file or size
    // tokens.
    if (image == nullptr)
        return text;
    return Substitute(
        text, [&](int id) { return FindStringByWildcard(id, image, resize, border, path); });
}

QStringList TKoPictureInfoManager::ReplaceWildcardByList(const QStringList& lines,
                                                         const TImageInfo* image,
                                                         const TResizeInfo* resize,
                                                         const TBorderInfo* border,
                                                         const QString& path) {
    // An empty lookup makes SubstituteLines return the lines unchanged, or a single empty line
    // when the list is empty.
    if (image == nullptr)
        return SubstituteLines(lines, {});
    return SubstituteLines(
        lines, [&](int id) { return FindStringByWildcard(id, image, resize, border, path); });
}

QString TKoPictureInfoManager::FindStringByWildcard(int id, const TImageInfo* image,
                                                    const TResizeInfo* resize,
                                                    const TBorderInfo* border,
                                                    const QString& path) {
    switch (id) {
    case wiOriginalName:
        return FileNameWithoutExt(path);
    case wiCreateDate:
        return ProcessDateAccordingtoJudge(GetFileCreatedTime(path),
                                           QString::fromLatin1(PatternsOf(FFlag).FileDate));
    case wiModifiedDate:
        return ProcessDateAccordingtoJudge(GetFileModifiedTime(path),
                                           QString::fromLatin1(PatternsOf(FFlag).FileDate));
    case wiDstSize:
    case wiDstWidth:
    case wiDstHeight:
        // The null check is for direct callers; the replace methods above have already returned
        // when image is null. The resize and border pointers are passed on as given.
        return image == nullptr
                   ? QString()
                   : DestinationValue(id, TKoResizeManager::GetTargertSize(resize, border, *image));
    default:
        // On the image-only path these file and size ids reach its default case and become empty.
        return FindStringByWildcard(id, image);
    }
}

QString TKoPictureInfoManager::ReplaceWildcard(const QString& text, const TImageInfo* image) {
    if (image == nullptr)
        return text;
    return Substitute(text, [&](int id) { return FindStringByWildcard(id, image); });
}

QStringList TKoPictureInfoManager::ReplaceWildcardByList(const QStringList& lines,
                                                         const TImageInfo* image) {
    if (image == nullptr)
        return SubstituteLines(lines, {});
    return SubstituteLines(lines, [&](int id) { return FindStringByWildcard(id, image); });
}

QString TKoPictureInfoManager::FindStringByWildcard(int id, const TImageInfo* image) {
    switch (id) {
    // Counter and clock tokens are answered before the image check, so they work without image
    // information.
    case wiCounter:
        return ConvertCounter();
    case wiDate:
        // This pattern is fixed and does not depend on FFlag.
        return CurrentTime(QStringLiteral("MM-DD-YYYY"));
    case wiYear:
        return CurrentTime(QStringLiteral("YYYY"));
    case wiMonth:
        return CurrentTime(QStringLiteral("MM"));
    case wiDay:
        return CurrentTime(QStringLiteral("dd"));
    default:
        break;
    }
    if (image == nullptr)
        return QString();
    switch (id) {
    case wiModel:
        return image->EXIF_Model;
    case wiSoftware:
        return image->EXIF_Software;
    case wiExposureTime:
        return DealExposureTime(image->EXIF_ExposureTime);
    case wiFNumber:
        return Decimal(image->EXIF_FNumber);
    case wiDateOriginal:
        return DateTimeOriginalDeal(*image, true);
    case wiTimeOriginal:
        return DateTimeOriginalDeal(*image, false);
    case wiFocalLength:
        return Decimal(image->EXIF_FocalLength);
    case wiWidth:
        return QString::number(image->OriginalWidth);
    case wiHeight:
        return QString::number(image->OriginalHeight);
    case wiBitDepth:
        // 8 bits per sample with 3 samples per pixel gives "24".
        return QString::number(image->BitsPerSample * image->SamplesPerPixel);
    case wiDpi:
        return QString::number(RoundEven(image->DpiX));
    default:
        return QString();
    }
}

QString TKoPictureInfoManager::FindWildCardByDes(const QString& description) const {
    const int index = IndexOf(description);
    // The returned id can index info because each WildcatId equals its position.
    return index < 0 ? QString() : info[index].strWildcat;
}

int TKoPictureInfoManager::IndexOf(const QString& description) const {
    for (const TWildcatData& entry : info) {
        // The comparison is exact and case-sensitive, and the first match is returned.
        if (entry.strWildcatDesc == description)
            return entry.WildcatId;
    }
    return -1;
}

void TKoPictureInfoManager::ResetCounter() {
    Counter = 0;
}

void TKoPictureInfoManager::SetCounter(int i) {
    // ConvertCounter adds 1 before writing, so SetCounter(9) makes the next text "010".
    Counter = i;
}

void TKoPictureInfoManager::SetFlag(PicFlag flag) {
    FFlag = flag;
}

void TKoPictureInfoManager::SetClock(std::function<QDateTime()> now) {
    FNow = std::move(now);
}

QString TKoPictureInfoManager::Substitute(QString text, const TLookup& lookup) const {
    for (const TWildcatData& entry : info) {
        // The contains check means the lookup, and any counter step, runs only for tokens present
        // in the text. Every occurrence of a token gets the single value from one lookup.
        if (text.contains(entry.strWildcat, Qt::CaseInsensitive))
            text.replace(entry.strWildcat, lookup(entry.WildcatId), Qt::CaseInsensitive);
    }
    return text;
}

QStringList TKoPictureInfoManager::SubstituteLines(const QStringList& lines,
                                                   const TLookup& lookup) const {
    // An empty list gives one empty line, even when a lookup is supplied.
    if (lines.isEmpty())
        return {QString()};
    if (!lookup)
        return lines;
    QStringList result;
    result.reserve(lines.size());
    for (const QString& line : lines)
        result << Substitute(line, lookup);
    return result;
}

QString TKoPictureInfoManager::ConvertCounter() {
    // Wraps like the 32-bit counter it is instead of overflowing.
    Counter = static_cast<int>(static_cast<unsigned>(Counter) + 1u);
    if (Counter >= 1 && Counter <= 99)
        return QString::number(Counter).rightJustified(3, QLatin1Char('0'));
    return QString::number(Counter);
}

QString TKoPictureInfoManager::TimeDeal(const QString& exifDateTime, const QString& pattern) const {
    // A missing or malformed capture date reads as now, so one bad tag never stops a batch.
    if (const std::optional<TDateAndTime> when = ParseExifDateTime(exifDateTime))
        return FormatDateTime(when->Date, when->Time, pattern);
    return CurrentTime(pattern);
}

QString TKoPictureInfoManager::ProcessDateAccordingtoJudge(const QDateTime& fileTime,
                                                           const QString& pattern) const {
    // The file time's own date and time are used without conversion.
    return FormatDateTime(fileTime.date(), fileTime.time(), pattern);
}

QString TKoPictureInfoManager::DateTimeOriginalDeal(const TImageInfo& image, bool datePart) const {
    const TFlagPatterns& patterns = PatternsOf(FFlag);
    // datePart chooses the family's capture-date pattern; otherwise its capture-time pattern is
    // used.
    return TimeDeal(image.EXIF_DateTimeOriginal,
                    QString::fromLatin1(datePart ? patterns.DateOriginal : patterns.TimeOriginal));
}

QString TKoPictureInfoManager::DealExposureTime(double exposureTime) const {
    // -1 is a missing tag; 0 has no shutter speed to show and reads like a missing tag.
    if (exposureTime == -1 || exposureTime == 0)
        return QStringLiteral("-1");
    // 0.004 s gives a reciprocal of 250, so the text is "1/250" or "1-250" depending on the
    // family.
    const long double reciprocal = 1.0L / exposureTime;
    // NaN, infinities and reciprocals too large for the 64-bit limit above all become "-1".
    if (!std::isfinite(reciprocal) || std::fabs(reciprocal) > MaxShutterDenominator)
        return QStringLiteral("-1");
    return QString::fromLatin1(PatternsOf(FFlag).ExposurePrefix) +
           QString::number(RoundEven(reciprocal));
}

QString TKoPictureInfoManager::CurrentTime(const QString& pattern) const {
    // Reading through FNow lets SetClock fix the time that every date token uses.
    const QDateTime now = FNow();
    return FormatDateTime(now.date(), now.time(), pattern);
}
