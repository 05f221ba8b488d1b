/*
 * Loads and saves config.ini, the settings kept between runs, through a SimpleIni wrapper that
 * first reads the raw bytes with size, type and UTF-8 checks. LoadConfig only overwrites TConfig
 * fields whose keys are present and valid, so callers fill the model from DefaultConfig first. A
 * file that fails the checks is renamed aside under a dated name so the next SaveConfig writes a
 * fresh one. SaveConfig reloads the existing file before setting values, so keys it does not set
 * are kept, and it refuses to touch a file it cannot read.
 */
#include "settings/Config.h"

#include "core/NumberText.h"
#include "core/SaveFile.h"
#include "core/Utility.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// 1 MiB; the reader asks for one byte more, so a file of exactly 1048576 bytes passes and one of
// 1048577 fails.
constexpr qint64 MaxConfigBytes = 1024 * 1024;
constexpr int FolderKeyCount = 9; // Folder0 .. Folder8
// Caps SetAside's tries at the names stem, stem-2 and so on up to stem-1000.
constexpr int MaxAsideNames = 1000;

const char* const FolderSection = "Folder";
const char* const AlwaysShowSection = "Always show when conversion completed";
const char* const DontShowTempDlgSection = "Dont show template dialog";
const char* const WatermarkImageDirSection = "FWatermarkImageDir";
const char* const OpenImageDirSection = "FOpenImageDir";
const char* const SelFolderDirSection = "FSelFolderDir";
const char* const DesFolderDirSection = "FDesFolderDir";
const char* const ReopenImageListSection = "Reopen the last image list";
const char* const WindowSection = "Window";
const char* const GeometryKey = "Geometry";
const char* const PageKey = "Page";
const char* const StripHeightKey = "StripHeight";
const char* const ValueKey = "value";
const char* const InitDirKey = "InitDir";
const char* const RecursiveKey = "Recursive";

std::string FolderKey(int n) {
    return "Folder" + std::to_string(n);
}

QString ConfigPath(const QString& configFolder) {
    return IncludeTrailingSlash(configFolder) + QStringLiteral("config.ini");
}

// The program writes config.ini as UTF-8 text; anything else is not its file.
bool IsText(const QByteArray& bytes) {
    // A NUL byte marks binary data even though it is valid UTF-8.
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // A stateless decoder runs over the whole buffer at once, so any invalid sequence sets the
    // error.
    return !decoder.hasError();
}

// The bytes of config.ini, or why it cannot be read; a missing file reads as empty. Opened
// without blocking, so that a FIFO in its place cannot stop the program.
TResult<QByteArray> ReadIniBytes(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A missing file is not an error: empty bytes parse into an empty INI, and every field keeps
    // its default.
    if (fd < 0 && errno == ENOENT)
        return QByteArray();
    if (fd < 0)
        return TFailure{QStringLiteral("it cannot be opened: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)))};
    QFile file;
    struct stat status {};
    // fstat checks the descriptor that was opened, so the type cannot change between check and
    // read; the descriptor is closed by hand here because QFile only owns it, with
    // AutoCloseHandle, once open succeeds.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TFailure{QStringLiteral("it is not a regular file")};
    }
    const QByteArray bytes = file.read(MaxConfigBytes + 1);
    if (bytes.size() > MaxConfigBytes)
        return TFailure{QStringLiteral("it is larger than %1 MB").arg(MaxConfigBytes >> 20)};
    if (!IsText(bytes))
        return TFailure{QStringLiteral("it is not a text file")};
    return bytes;
}

// A rename that never takes the place of another entry; where the file system lacks the
// flag for it, the name is looked up first.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST; EINVAL or ENOSYS
    // means the flag is not supported, and other errors are returned as they are.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat status {};
    if (::lstat(to.constData(), &status) == 0) {
        // lstat does not follow links, so even a dangling symlink counts as taken; EEXIST makes
        // SetAside try the next number.
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// Renames the entry at path to "<path>.unreadable-<date>", with a number after the date when
// that name is taken; never in place of another entry. The new path, empty when it failed.
QString SetAside(const QString& path) {
    const QString stem =
        path + QStringLiteral(".unreadable-") + QDate::currentDate().toString(Qt::ISODate);
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n <= MaxAsideNames; ++n) {
        const QString aside = n == 1 ? stem : stem + QStringLiteral("-%1").arg(n);
        if (RenameNoReplace(from, QFile::encodeName(aside)))
            return aside;
        // Only a taken name moves on to the next number; any other failure ends the search with an
        // empty result.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// SimpleIni matches section and key names without regard to (ASCII) case.
class TIniFile {
public:
    // The flags turn on UTF-8, one value per key and single-line values; SetSpaces(false) writes
    // key=value without spaces around '='.
    TIniFile() : FIni(true, false, false) { FIni.SetSpaces(false); }

    // Why the file cannot be read; empty when it was read or is missing.
    QString Load(const QString& path) {
        const TResult<QByteArray> bytes = ReadIniBytes(path);
        if (!bytes.ok())
            return bytes.error();
        if (FIni.LoadData(bytes.value().constData(), static_cast<size_t>(bytes.value().size())) < 0)
            return QStringLiteral("it cannot be parsed");
        return {};
    }

    std::optional<QString> Text(const char* section, const std::string& key) const {
        // A null default tells a missing key apart from an empty value.
        const char* value = FIni.GetValue(section, key.c_str(), nullptr);
        if (!value)
            return std::nullopt;
        return QString::fromUtf8(value);
    }

    bool Bool(const char* section, const char* key, bool def) const {
        const std::optional<QString> text = Text(section, key);
        // A present but unparsable value also falls back to def.
        return text ? ParseIniBool(*text).value_or(def) : def;
    }

    std::optional<int> Integer(const char* section, const char* key) const {
        const std::optional<QString> text = Text(section, key);
        return text ? ParseInteger(*text) : std::nullopt;
    }

    void SetText(const char* section, const std::string& key, const QString& value) {
        const QByteArray bytes = value.toUtf8();
        FIni.SetValue(section, key.c_str(), bytes.constData());
    }

    void SetBool(const char* section, const char* key, bool value) {
        FIni.SetValue(section, key, value ? "1" : "0");
    }

    void SetInteger(const char* section, const char* key, int value) {
        FIni.SetValue(section, key, std::to_string(value).c_str());
    }

    TResult<> Save(const QString& path) const {
        std::string data;
        // false: no UTF-8 byte-order mark at the start of the file.
        if (FIni.Save(data, false) < 0)
            return TFailure{
                QStringLiteral("\"%1\" cannot be written: the settings cannot be encoded")
                    .arg(path)};
        return WriteFileAtomic(path, QByteArray::fromStdString(data));
    }

private:
    CSimpleIniA FIni;
};

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A value that one line gives back as it is: no line break or NUL inside, no space or tab at
// either end, which reading trims, and nothing that UTF-8 cannot hold (a lone surrogate).
bool IsOneLine(const QString& value) {
    // For example " /tmp/x" or "/tmp/x " is refused because reading would trim the space; the
    // UTF-8 round trip catches lone surrogates.
    if (!value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back())))
        return false;
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')) &&
           !value.contains(QChar(0)) && QString::fromUtf8(value.toUtf8()) == value;
}

void ReadInitDir(const TIniFile& ini, const char* section, QString& field) {
    // A missing key yields the current field, so only a present value naming an existing folder
    // replaces it.
    const QString folder = ini.Text(section, InitDirKey).value_or(field);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        field = folder;
}

void WriteInitDir(TIniFile& ini, const char* section, const QString& folder) {
    if (IsOneLine(folder))
        ini.SetText(section, InitDirKey, folder);
}

void ReadWindow(const TIniFile& ini, TConfig& config) {
    config.ReopenImageList = ini.Bool(ReopenImageListSection, ValueKey, false);
    const QString geometry = ini.Text(WindowSection, GeometryKey).value_or(QString());
    config.WindowGeometry = QByteArray::fromBase64(geometry.toLatin1());
    config.WindowPage = ini.Integer(WindowSection, PageKey);
    config.StripHeight = ini.Integer(WindowSection, StripHeightKey);
}

void WriteWindow(TIniFile& ini, const TConfig& config) {
    ini.SetBool(ReopenImageListSection, ValueKey, config.ReopenImageList);
    // Empty or absent window values leave any stored key untouched, since the file's existing keys
    // were loaded before writing.
    if (!config.WindowGeometry.isEmpty())
        ini.SetText(WindowSection, GeometryKey,
                    QString::fromLatin1(config.WindowGeometry.toBase64()));
    if (config.WindowPage)
        ini.SetInteger(WindowSection, PageKey, *config.WindowPage);
    if (config.StripHeight)
        ini.SetInteger(WindowSection, StripHeightKey, *config.StripHeight);
}
} // namespace

TConfig DefaultConfig(const TAppFolders& folders, const QString& picturesFolder) {
    TConfig config;
    config.WatermarkImageDir = folders.Images;
    config.OpenImageDir = picturesFolder;
    config.SelFolderDir = picturesFolder;
    config.DesFolderDir = picturesFolder;
    return config;
}

TResult<QString> LoadConfig(const QString& configFolder, TConfig& config) {
    if (TResult<> folder = MakeFolders(configFolder); !folder.ok())
        return TFailure{folder.error()};
    TIniFile ini;
    const QString path = ConfigPath(configFolder);
    const QString unreadable = ini.Load(path);
    if (!unreadable.isEmpty())
        return UnreadableConfigText(path, unreadable, SetAside(path));
    // From the last key to the first, so that Folder0 ends on top.
    for (int n = FolderKeyCount - 1; n >= 0; --n) {
        // With Folder0=A and Folder1=B, B is put first, then A, giving the list A, B.
        const QString folder = ini.Text(FolderSection, FolderKey(n)).value_or(QString());
        if (!folder.isEmpty())
            PutRecentFolderFirst(config.RecentFolders, folder);
    }
    // AlwaysShow defaults to true when the key is missing or unparsable, unlike the other
    // Booleans.
    config.AlwaysShow = ini.Bool(AlwaysShowSection, ValueKey, true);
    config.DontShowTempDlg = ini.Bool(DontShowTempDlgSection, ValueKey, false);
    ReadInitDir(ini, WatermarkImageDirSection, config.WatermarkImageDir);
    ReadInitDir(ini, OpenImageDirSection, config.OpenImageDir);
    ReadInitDir(ini, SelFolderDirSection, config.SelFolderDir);
    config.Recursive = ini.Bool(SelFolderDirSection, RecursiveKey, false);
    ReadInitDir(ini, DesFolderDirSection, config.DesFolderDir);
    ReadWindow(ini, config);
    // An empty message tells the caller the file was read or absent.
    return QString();
}

TResult<> SaveConfig(const QString& configFolder, const TConfig& config) {
    if (TResult<> folder = MakeFolders(configFolder); !folder.ok())
        return folder;
    const QString path = ConfigPath(configFolder);
    TIniFile ini;
    // A file that cannot be read is the user's, not to be replaced.
    if (const QString unreadable = ini.Load(path); !unreadable.isEmpty())
        return TFailure{QStringLiteral("\"%1\" is not replaced: %2").arg(path, unreadable)};
    int n = 0;
    for (const QString& folder : config.RecentFolders) {
        if (IsOneLine(folder))
            ini.SetText(FolderSection, FolderKey(n++), folder);
    }
    ini.SetBool(AlwaysShowSection, ValueKey, config.AlwaysShow);
    ini.SetBool(DontShowTempDlgSection, ValueKey, config.DontShowTempDlg);
    WriteInitDir(ini, WatermarkImageDirSection, config.WatermarkImageDir);
    WriteInitDir(ini, OpenImageDirSection, config.OpenImageDir);
    WriteInitDir(ini, SelFolderDirSection, config.SelFolderDir);
    ini.SetBool(SelFolderDirSection, RecursiveKey, config.Recursive);
    WriteInitDir(ini, DesFolderDirSection, config.DesFolderDir);
    WriteWindow(ini, config);
    return ini.Save(path);
}

QString UnreadableConfigText(const QString& path, const QString& reason, const QString& aside) {
    const QString kept =
        aside.isEmpty()
            ? QStringLiteral("It could not be renamed and is left as it is; the settings of "
                             "this session will not be saved.")
            : QStringLiteral("It was kept as \"%1\".").arg(aside);
    return QStringLiteral("The settings file \"%1\" could not be read: %2. %3 The program starts "
                          "with the default settings.")
        .arg(path, reason, kept);
}

void PutRecentFolderFirst(QStringList& list, const QString& folder) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        // A match moves the stored entry, so its existing spelling is kept rather than the new
        // one.
        if (list[i].compare(folder, Qt::CaseInsensitive) == 0) {
            list.move(i, 0);
            return;
        }
    }
    list.prepend(folder);
}

void AddRecentFolder(QStringList& list, const QString& folder) {
    PutRecentFolderFirst(list, folder);
    // Trims from the end, dropping the least recent entries beyond MaxRecentFolders.
    while (list.size() > MaxRecentFolders)
        list.removeLast();
}

std::optional<bool> ParseIniBool(const QString& text) {
    const std::optional<int> value = ParseInteger(text);
    if (!value)
        return std::nullopt;
    // "0" gives false, "1" or "2" give true; text that ParseInteger rejects gives nullopt so
    // callers can use their default.
    return *value != 0;
}
