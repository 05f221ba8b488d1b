/*
 * Keeps log entries in an owned in-memory list addressed by index, and appends their text to one
 * file that can be read back whole or entry by entry. Init must set a path before anything is
 * written or read. Every write and read goes through FileReady, which also recreates the file if
 * it has vanished. In the file, entries are separated by the empty line FormatEntry puts before
 * each, and ReadLog relies on that separator.
 */
#include "core/Log.h"

#include "core/Utility.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace {
// Indexed by TInfoType, so the order must follow that enumeration.
const char* const TypeNames[] = {"Warning", "Error", "Information", "Statistics"};
const QString LineEnd = QStringLiteral("\r\n");
} // namespace

TLog::TLog() = default;

TLog::~TLog() {
    Clear();
    FFilePath.clear();
}

bool TLog::Init(const QString& path) {
    FOpen = true;
    if (!QFileInfo::exists(path) && !CreateEmptyFile(path))
        return false;
    FFilePath = path;
    return true;
}

int TLog::AppendLog() {
    auto entry = std::make_unique<TLogInfo>();
    entry->time = QDateTime::currentDateTime();
    return AppendLog(std::move(entry));
}

int TLog::AppendLog(std::unique_ptr<TLogInfo> entry) {
    FLogList.push_back(std::move(entry));
    // The returned index stays valid until Clear; Get returns a pointer that the list keeps
    // owning.
    return static_cast<int>(FLogList.size()) - 1;
}

TLogInfo* TLog::Get(int index) const {
    if (index < 0 || index >= static_cast<int>(FLogList.size()))
        return nullptr;
    return FLogList[index].get();
}

QStringList TLog::FormatEntry(const TLogInfo& entry) {
    QStringList lines{QString()};
    lines << QStringLiteral("Type: ") + QString::fromLatin1(TypeNames[entry.infoType]);
    lines << QStringLiteral("Time: ") + entry.time.toString(QStringLiteral("yyyy/MM/dd/HH/mm/ss"));
    for (qsizetype i = 0; i < entry.info.size(); ++i)
        lines << (i == 0 ? QStringLiteral("Info: ") : QStringLiteral("      ")) + entry.info[i];
    return lines;
}

bool TLog::FileReady() {
    if (!FOpen || FFilePath.isEmpty())
        return false;
    return QFileInfo::exists(FFilePath) || CreateEmptyFile(FFilePath);
}

bool TLog::AppendLines(const QStringList& lines, bool showDebug) {
    QFile file(FFilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    bool ok = true;
    for (const QString& line : lines) {
        const QByteArray bytes = (line + LineEnd).toLocal8Bit();
        // A failed write marks the result false, but the remaining lines are still tried.
        ok = file.write(bytes) == bytes.size() && ok;
        if (showDebug && !line.isEmpty())
            qDebug().noquote() << line;
    }
    return ok;
}

bool TLog::WriteLog(int index, bool showDebug) {
    const TLogInfo* entry = Get(index);
    if (entry == nullptr || !FileReady())
        return false;
    return AppendLines(FormatEntry(*entry), showDebug);
}

bool TLog::WriteLog(const TLogInfo& entry, bool showDebug) {
    if (FileReady())
        AppendLines(FormatEntry(entry), showDebug);
    return true;
}

std::optional<QStringList> TLog::ReadAllLogs() {
    if (!FileReady())
        return std::nullopt;
    QFile file(FFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(LineEnd);
    // The last line ends with the separator, which leaves one empty string after the split.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QStringList> TLog::ReadLog(int k) {
    const std::optional<QStringList> lines = ReadAllLogs();
    if (!lines)
        return std::nullopt;
    QStringList entry;
    int current = -1;
    bool inEntry = false;
    for (const QString& line : *lines) {
        if (line.isEmpty()) {
            inEntry = false;
            continue;
        }
        if (!inEntry) {
            inEntry = true;
            ++current;
        }
        if (current == k)
            entry << line;
    }
    // Entries count from 0 in file order; a k past the last entry gives an empty list, not an
    // empty optional.
    return entry;
}

void TLog::Clear() {
    FLogList.clear();
}
