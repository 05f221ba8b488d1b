#include "imagelist/ImageListSort.h"

#include "core/Utility.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <numeric>

namespace {
// What the comparators look at, read once per image rather than once per comparison.
struct TSortKey {
    QString Name; // lower-cased file name without folder
    QString Ext;  // with the dot, case as stored; empty without one
    bool Exists = false;
    std::array<int, 6> Modified{}; // local year, month, day, hour, minute, second
    quint64 Size = 0;
};

QString ExtensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

TSortKey KeyOf(const QString& path, TSortMode mode) {
    TSortKey key;
    const QString name = FileNameOfPath(path);
    key.Name = name.toLower();
    key.Ext = ExtensionOf(name);
    if (mode == smByDateModified || mode == smBySize) {
        const QFileInfo info(path);
        key.Exists = info.exists();
        const QDateTime time = GetFileModifiedTime(path);
        const QDate date = time.date();
        const QTime clock = time.time();
        key.Modified = {date.year(),  date.month(),   date.day(),
                        clock.hour(), clock.minute(), clock.second()};
        key.Size = GetFileSize(path);
    }
    return key;
}

template <typename T> int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype DigitRunEnd(QStringView text, qsizetype from) {
    while (from < text.size() && IsDigit(text[from]))
        ++from;
    return from;
}

// Two runs of digits by value: without leading zeros the longer is larger, else the first
// digit that differs decides.
int ByValue(QStringView a, QStringView b) {
    const auto significant = [](QStringView run) {
        qsizetype zeros = 0;
        while (zeros + 1 < run.size() && run[zeros] == QLatin1Char('0'))
            ++zeros;
        return run.mid(zeros);
    };
    const QStringView x = significant(a), y = significant(b);
    if (x.size() != y.size())
        return Sign(x.size(), y.size());
    return Sign(x.compare(y), 0);
}

// Names already lower-cased: digit runs by value, everything else by UTF-16 code units. Names
// that differ only in leading zeros fall back to the code units of the whole name.
int NaturalOrder(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const qsizetype endA = DigitRunEnd(a, i), endB = DigitRunEnd(b, j);
            if (const int order =
                    ByValue(QStringView(a).sliced(i, endA - i), QStringView(b).sliced(j, endB - j)))
                return order;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j])
            return Sign(a[i].unicode(), b[j].unicode());
        ++i;
        ++j;
    }
    const int order = Sign(a.size() - i, b.size() - j);
    return order != 0 ? order : Sign(a, b);
}

int ByName(const TSortKey& a, const TSortKey& b) {
    return NaturalOrder(a.Name, b.Name);
}

int ByType(const TSortKey& a, const TSortKey& b) {
    const qsizetype shorter = std::min(a.Ext.size(), b.Ext.size());
    for (qsizetype i = 0; i < shorter; ++i) {
        if (a.Ext[i] != b.Ext[i])
            return Sign(a.Ext[i].unicode(), b.Ext[i].unicode());
    }
    return ByName(a, b);
}

int ByDate(const TSortKey& a, const TSortKey& b) {
    if (!a.Exists || !b.Exists)
        return 0;
    const int order = Sign(a.Modified, b.Modified);
    return order != 0 ? order : ByName(a, b);
}

int BySize(const TSortKey& a, const TSortKey& b) {
    if (!a.Exists || !b.Exists)
        return 0;
    const int order = Sign(a.Size, b.Size);
    return order != 0 ? order : ByName(a, b);
}

int Compare(TSortMode mode, const TSortKey& a, const TSortKey& b) {
    switch (mode) {
    case smByName:
        return ByName(a, b);
    case smByDateModified:
        return ByDate(a, b);
    case smByType:
        return ByType(a, b);
    case smBySize:
        return BySize(a, b);
    }
    return 0;
}
} // namespace

int CompareImageNames(const QString& a, const QString& b) {
    return NaturalOrder(a.toLower(), b.toLower());
}

std::vector<int> SortedImageOrder(const QStringList& paths, TSortMode mode, TSortType type) {
    std::vector<TSortKey> keys;
    keys.reserve(paths.size());
    for (const QString& path : paths)
        keys.push_back(KeyOf(path, mode));
    const int direction = type == stDescend ? -1 : 1;
    std::vector<int> order(paths.size());
    std::iota(order.begin(), order.end(), 0);
    // A missing file compares equal to everything, which is no strict order; a stable merge
    // sort stays within bounds whatever the comparator says.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return direction * Compare(mode, keys[a], keys[b]) < 0; });
    return order;
}
