#pragma once

#include "core/BorderInfo.h"
#include "core/ImageInfo.h"
#include "core/ResizeInfo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Family of the date, time and exposure texts: Rename writes hyphens only, so the value can
// stand in a file name; WarterMark writes slashes and colons.
enum PicFlag { Rename = 0, WarterMark = 1 };

// One token of the catalogue.
struct TWildcatData {
    int InfoType = 0;  // group of the wildcard menu: 22, 21, 20 or 23
    int WildcatId = 0; // equals the entry's index
    QString strWildcat;
    QString strWildcatDesc; // menu caption, and the key a menu choice is mapped back by
};

inline constexpr int WildcatCount = 22;

// The wildcard catalogue, the substitution and the running counter. A token is replaced by
// its value without regard to case, in id order, each looked up at most once per call.
// Absent image information leaves every text unchanged.
class TKoPictureInfoManager {
public:
    TKoPictureInfoManager();

    // Full substitution: file name, file dates and destination size included.
    QString ReplaceWildCard(const QString& text, const TImageInfo* image, const TResizeInfo* resize,
                            const TBorderInfo* border, const QString& path);
    QStringList ReplaceWildcardByList(const QStringList& lines, const TImageInfo* image,
                                      const TResizeInfo* resize, const TBorderInfo* border,
                                      const QString& path);
    QString FindStringByWildcard(int id, const TImageInfo* image, const TResizeInfo* resize,
                                 const TBorderInfo* border, const QString& path);

    // Image-only substitution: tokens 0 and 17..21 become empty.
    QString ReplaceWildcard(const QString& text, const TImageInfo* image);
    QStringList ReplaceWildcardByList(const QStringList& lines, const TImageInfo* image);
    QString FindStringByWildcard(int id, const TImageInfo* image);

    // The token whose description is exactly the given one; empty when none is.
    QString FindWildCardByDes(const QString& description) const;
    // Its index; -1 when none is.
    int IndexOf(const QString& description) const;

    void ResetCounter();
    // The next counter text is i + 1.
    void SetCounter(int i);
    void SetFlag(PicFlag flag);
    PicFlag Flag() const { return FFlag; }
    // Where the current date and time come from; the system clock unless set.
    void SetClock(std::function<QDateTime()> now);

    const std::array<TWildcatData, WildcatCount> info;

private:
    using TLookup = std::function<QString(int id)>;

    QString Substitute(QString text, const TLookup& lookup) const;
    QStringList SubstituteLines(const QStringList& lines, const TLookup& lookup) const;
    QString ConvertCounter();
    QString TimeDeal(const QString& exifDateTime, const QString& pattern) const;
    QString ProcessDateAccordingtoJudge(const QDateTime& fileTime, const QString& pattern) const;
    QString DateTimeOriginalDeal(const TImageInfo& image, bool datePart) const;
    QString DealExposureTime(double exposureTime) const;
    QString CurrentTime(const QString& pattern) const;

    PicFlag FFlag = WarterMark;
    int Counter = 0;
    std::function<QDateTime()> FNow;
};
