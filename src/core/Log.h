#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

enum TInfoType { itWarning, itError, itInformation, itStatistics };

struct TLogInfo {
    QDateTime time;
    TInfoType infoType = itInformation;
    QStringList info;
};

// Log entries in memory, appended to a plain-text file on request.
class TLog {
public:
    TLog();
    ~TLog();
    TLog(const TLog&) = delete;
    TLog& operator=(const TLog&) = delete;

    // Creates the file empty when missing; false leaves the log without a path.
    bool Init(const QString& path);
    int AppendLog();
    int AppendLog(std::unique_ptr<TLogInfo> entry);
    TLogInfo* Get(int index) const;
    bool WriteLog(int index, bool showDebug);
    bool WriteLog(const TLogInfo& entry, bool showDebug);
    std::optional<QStringList> ReadAllLogs();
    std::optional<QStringList> ReadLog(int k);
    void SetOpen(bool open) { FOpen = open; }
    void Clear();

    QString FilePath() const { return FFilePath; }

    // The lines one entry occupies in the file, the leading empty line included.
    static QStringList FormatEntry(const TLogInfo& entry);

private:
    bool FileReady();
    bool AppendLines(const QStringList& lines, bool showDebug);

    QString FFilePath;
    std::vector<std::unique_ptr<TLogInfo>> FLogList;
    bool FOpen = false;
};
