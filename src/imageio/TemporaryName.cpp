/*
 * Names temporary output files after the process that writes them, and later removes those whose
 * writer has died. ThisWriter gathers once the machine and boot keys, the pid namespace, the pid
 * and its start time. Suffix puts these into the name and TemporaryWriter parses them back.
 * WriterGone compares a parsed writer with this process and with /proc.
 */
#include "imageio/TemporaryName.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The key of a fact that could not be read.
const QString Unknown = QStringLiteral("00000000");
// The field of /proc/PID/stat after the command's closing parenthesis that holds the start
// time: field 22, counted from the state, field 3.
constexpr int StartedField = 22 - 3;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// An empty fact, as from an unreadable file, gives Unknown; anything else gives the first 8 hex
// digits of its SHA-1.
QString Key(const QByteArray& fact) {
    if (fact.isEmpty())
        return Unknown;
    return QString::fromLatin1(QCryptographicHash::hash(fact, QCryptographicHash::Sha1).toHex())
        .left(Unknown.size());
}

// Cloned systems may share a machine id; their host names tell them apart.
QString MachineKey() {
    return Key(QSysInfo::machineUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8());
}

// The inode of the namespace link tells pid namespaces apart; 0 stands for unreadable, which stops
// any judging.
quint64 PidSpace() {
    struct stat status {};
    if (::stat("/proc/self/ns/pid", &status) != 0)
        return 0;
    return status.st_ino;
}

QString ProcFolder(qint64 pid) {
    return QStringLiteral("/proc/%1").arg(pid);
}

// The command's name may hold blanks and parentheses; the fields follow its last ")".
std::optional<quint64> StartedTicks(qint64 pid) {
    const QByteArray stat = ReadAll(ProcFolder(pid) + QStringLiteral("/stat"));
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    // A line such as "42 (a) b) S ..." is cut after its last ")", so blanks or parentheses in the
    // name cannot shift the fields.
    const QList<QByteArray> fields = stat.mid(end + 1).simplified().split(' ');
    bool ok = false;
    const quint64 started = fields.value(StartedField).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return started;
}

TTempWriter MakeThisWriter() {
    TTempWriter writer;
    writer.Machine = MachineKey();
    writer.Boot = Key(ReadAll(QStringLiteral("/proc/sys/kernel/random/boot_id")));
    writer.PidSpace = PidSpace();
    writer.Pid = ::getpid();
    writer.Started = StartedTicks(writer.Pid).value_or(0);
    return writer;
}

// Judging needs this process's own boot and start, which a system without /proc lacks.
bool CanJudge(const TTempWriter& self) {
    return self.Boot != Unknown && self.Started != 0 && self.PidSpace != 0;
}

const QRegularExpression& NamePattern() {
    // Groups 2 to 6 hold machine, boot, namespace, pid and start. The leading group is the
    // shortened target name, which may hold newlines, hence DotMatchesEverythingOption.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\.(.+)\.orvelle-([0-9a-f]{8})-([0-9a-f]{8})-([0-9]{1,20})-)"
                       R"(([0-9]{1,10})-([0-9]{1,20})-[0-9a-f]{8}\.part$)"),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

QString Suffix(const TTempWriter& writer) {
    return QStringLiteral(".orvelle-%1-%2-%3-%4-%5-%6.part")
        .arg(writer.Machine, writer.Boot)
        .arg(writer.PidSpace)
        .arg(writer.Pid)
        .arg(writer.Started)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// The target's name cut to `room` bytes, a character never split.
QString Shortened(QString name, qsizetype room) {
    // Bytes are counted in the file-system encoding. Once a low surrogate is dropped, the high one
    // before it goes too, so a pair is never split.
    while (!name.isEmpty() && QFile::encodeName(name).size() > room) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name;
}

bool OwnRegularFile(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    // lstat does not follow links, so a symlink is never taken for a file.
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}
} // namespace

const TTempWriter& ThisWriter() {
    static const TTempWriter writer = MakeThisWriter();
    return writer;
}

std::optional<TTempWriter> RunningWriter(qint64 pid) {
    const std::optional<quint64> started = StartedTicks(pid);
    if (!started)
        return std::nullopt;
    // The copy brings this process's machine, boot and namespace keys; only the pid and start
    // belong to the other process.
    TTempWriter writer = ThisWriter();
    writer.Pid = pid;
    writer.Started = *started;
    return writer;
}

QString TemporaryName(const QString& target, const TTempWriter& writer) {
    const QFileInfo info(target);
    const QString suffix = Suffix(writer);
    // The 1 is the leading dot. With a NAME_MAX of 255 and a 60-character suffix, the target's
    // name keeps at most 194 bytes; the suffix is ASCII, so its characters are its bytes.
    const qsizetype room = NAME_MAX - 1 - suffix.size();
    return info.path() + QStringLiteral("/.") + Shortened(info.fileName(), room) + suffix;
}

std::optional<TTempWriter> TemporaryWriter(const QString& fileName) {
    const QRegularExpressionMatch match = NamePattern().match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    bool pidSpace = false;
    bool pid = false;
    bool started = false;
    TTempWriter writer{match.captured(2), match.captured(3),
                       match.captured(4).toULongLong(&pidSpace), match.captured(5).toLongLong(&pid),
                       match.captured(6).toULongLong(&started)};
    // A captured number beyond the type's range fails to convert, and the name is refused.
    if (!pidSpace || !pid || !started)
        return std::nullopt;
    return writer;
}

bool WriterGone(const TTempWriter& writer) {
    const TTempWriter& self = ThisWriter();
    if (!CanJudge(self) || writer.Machine != self.Machine || writer.Boot == Unknown)
        return false;
    // A different boot of the same machine means every process of the earlier boot has ended.
    if (writer.Boot != self.Boot)
        return true;
    if (writer.PidSpace != self.PidSpace)
        return false;
    // The same pid with another start time means the pid was reused; a writer whose start was
    // unknown is never judged gone this way.
    if (const std::optional<TTempWriter> running = RunningWriter(writer.Pid))
        return writer.Started != 0 && running->Started != writer.Started;
    // A process whose facts cannot be read but whose folder is there still runs.
    return !QFileInfo::exists(ProcFolder(writer.Pid));
}

int SweepTemporaryFiles(const QString& folder) {
    if (!CanJudge(ThisWriter()))
        return 0;
    int removed = 0;
    QDirIterator entries(folder, {QStringLiteral(".*.part")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const std::optional<TTempWriter> writer = TemporaryWriter(entries.fileName());
        if (writer && OwnRegularFile(path) && WriterGone(*writer) &&
            ::unlink(QFile::encodeName(path).constData()) == 0)
            ++removed;
    }
    return removed;
}
