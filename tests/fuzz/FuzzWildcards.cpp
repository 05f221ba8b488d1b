/*
 * Fuzzes wildcard substitution with six input fields: a pattern, three EXIF texts, a path and a
 * numbers text that both shapes the image information and picks the counter start. For the
 * watermark and rename flags the result must repeat and a text without "{" must come back
 * unchanged, as must any text substituted without image information. Then the counter, the rename
 * values and list substitution are checked. Each check builds fresh managers with the same clock,
 * flag and start, so no counter state carries from one check to another.
 */
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "core/Utility.h"
#include "rename/PicInfoManager.h"

#include <array>

namespace {
enum TField { fdPattern, fdModel, fdSoftware, fdDate, fdPath, fdNumbers, fdCount };

// Every manager's clock returns this fixed moment, so two substitutions of the same text agree
// even for tokens that read the current time.
const QDateTime FixedNow(QDate(2021, 3, 4), QTime(5, 6, 7));
// Dates, times, file dates and the exposure time.
constexpr std::array<int, 9> DateLikeIds{2, 3, 4, 5, 8, 10, 11, 17, 18};

struct TInput {
    QString Pattern;
    QString Path;
    TImageInfo Image;
    int CounterStart = 0;
};

TInput Decode(const QByteArray& data) {
    const QStringList fields = FuzzFields(data, fdCount);
    TInput input;
    input.Pattern = fields[fdPattern];
    input.Path = fields[fdPath];
    input.Image =
        FuzzImageInfo(fields[fdModel], fields[fdSoftware], fields[fdDate], fields[fdNumbers]);
    // Starts at zero, small, negative and one below the int maximum cover the counter's advance
    // across signs and near overflow.
    static const std::array<int, 5> starts{0, 8, 98, 2147483646, -5};
    // The length of the numbers field picks the start: a 7-character field gives 7 % 5 = 2, so the
    // counter starts at 98.
    input.CounterStart = starts[static_cast<std::size_t>(fields[fdNumbers].size()) % starts.size()];
    return input;
}

TKoPictureInfoManager Manager(PicFlag flag, int counter) {
    TKoPictureInfoManager manager;
    manager.SetClock([] { return FixedNow; });
    manager.SetFlag(flag);
    manager.SetCounter(counter);
    return manager;
}

QString Substituted(const TInput& input, PicFlag flag, int counter) {
    TKoPictureInfoManager manager = Manager(flag, counter);
    return manager.ReplaceWildCard(input.Pattern, &input.Image, nullptr, nullptr, input.Path);
}

// The counter advances once exactly when the text holds its token, after the file name (the
// only token before it) is in.
void CheckCounter(const TInput& input) {
    TKoPictureInfoManager manager = Manager(WarterMark, input.CounterStart);
    manager.ReplaceWildCard(input.Pattern, &input.Image, nullptr, nullptr, input.Path);
    const int counterId = manager.IndexOf(QStringLiteral("Counter"));
    // Reading the counter's value once more shows where the substitution left it; the reference
    // below stands for one advance by reading it once.
    const QString next = manager.FindStringByWildcard(counterId, &input.Image);

    // "{Original_Name}" is put in first and without regard to case, as the substitution does, so a
    // file name that itself spells "{Counter}" counts as a counter token.
    QString named = input.Pattern;
    named.replace(QStringLiteral("{Original_Name}"), FileNameWithoutExt(input.Path),
                  Qt::CaseInsensitive);
    const bool counted = named.contains(QStringLiteral("{Counter}"), Qt::CaseInsensitive);
    TKoPictureInfoManager reference = Manager(WarterMark, input.CounterStart);
    if (counted)
        reference.FindStringByWildcard(counterId, &input.Image);
    FuzzCheck(next == reference.FindStringByWildcard(counterId, &input.Image),
              "the counter advances once when, and only when, its token is there");
}

void CheckRenameValues(const TInput& input) {
    TKoPictureInfoManager manager = Manager(Rename, input.CounterStart);
    for (const int id : DateLikeIds) {
        const QString value =
            manager.FindStringByWildcard(id, &input.Image, nullptr, nullptr, input.Path);
        // With the rename flag these values go into file names, so none may hold a path separator
        // or a colon.
        FuzzCheck(!value.contains(QLatin1Char('/')) && !value.contains(QLatin1Char(':')),
                  "a date, time or exposure for a file name has no \"/\" or \":\"",
                  manager.info[id].strWildcat + QLatin1Char(' ') + Shown(value));
    }
}

// A list is substituted line by line, the counter going on from line to line.
void CheckLines(const TInput& input) {
    const QStringList lines = input.Pattern.split(QLatin1Char('\n'));
    TKoPictureInfoManager byList = Manager(WarterMark, input.CounterStart);
    const QStringList listed =
        byList.ReplaceWildcardByList(lines, &input.Image, nullptr, nullptr, input.Path);
    TKoPictureInfoManager byLine = Manager(WarterMark, input.CounterStart);
    QStringList oneByOne;
    for (const QString& line : lines)
        oneByOne << byLine.ReplaceWildCard(line, &input.Image, nullptr, nullptr, input.Path);
    // Both managers start from the same counter, so equal lists show that the list form carries
    // the counter on from line to line as separate calls on one manager do.
    FuzzCheck(listed == oneByOne, "a list is substituted as its lines one by one");
}
} // namespace

void FuzzWildcards(const QByteArray& data) {
    const TInput input = Decode(data);
    for (const PicFlag flag : {WarterMark, Rename}) {
        const QString once = Substituted(input, flag, input.CounterStart);
        FuzzCheck(once == Substituted(input, flag, input.CounterStart),
                  "the same text, image and counter give the same result");
        // Only checked when no "{" appears at all, since any brace could open a token.
        if (!input.Pattern.contains(QLatin1Char('{')))
            FuzzCheck(once == input.Pattern, "a text without a token comes back unchanged");
    }
    TKoPictureInfoManager manager = Manager(WarterMark, input.CounterStart);
    FuzzCheck(manager.ReplaceWildCard(input.Pattern, nullptr, nullptr, nullptr, input.Path) ==
                  input.Pattern,
              "without image information a text comes back unchanged");
    CheckCounter(input);
    CheckRenameValues(input);
    CheckLines(input);
}
