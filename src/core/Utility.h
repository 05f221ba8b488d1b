#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

// Paths are POSIX: "/" is the one separator, a backslash is an ordinary character.

bool IsSupportedImageFile(const QString& path);
const QStringList& SupportedImageExtensions(); // with dot, lower case

QString IncludeTrailingSlash(const QString& text);
bool ListContains(const QString& text, const QStringList& list);
// An existing regular file that this user may write.
bool CanOverwriteFile(const QString& path);
// name + "_001", "_002", ... from n on: the first whose path is neither a file nor planned.
QString MakeUniqueName(const QString& folder, const QString& ext, const QString& name, int n,
                       const QStringList& planned);
QString FileNameWithoutExt(const QString& path);

enum TDestinationCode { dcEmpty = 0, dcUsable = 1, dcNotWritable = 2, dcMissing = 3 };
TDestinationCode CheckDestinationFolder(const QString& path);

bool CreateEmptyFile(const QString& path);
bool ForceFolders(const QString& path);
QString KeyOfPair(const QString& text);
QString ValueOfPair(const QString& text);
QString FileNameOfPath(const QString& path);

enum TShortenSide { ssKeepEnd = 0, ssKeepStart = 2 };
QString ShortenText(const QString& text, int n, TShortenSide side);

QString GetProgramFolder();

enum TSpecialFolder { sfTemplates = 21, sfAppData = 26, sfPictures = 39 };
QString GetSpecialFolder(int folderId);

// The date-time origin 30 December 1899, local time: the file time of a missing file.
QDateTime DateTimeOrigin();
QDateTime GetFileModifiedTime(const QString& path);
QDateTime GetFileCreatedTime(const QString& path);
quint64 GetFileSize(const QString& path);

// Fits w x h into W x H keeping proportions; truncates, never below one pixel. A source
// side of 0 gives the box.
QSize Fit(int w, int h, int boxW, int boxH);
// The largest size of the source's proportions inside the box: the side that meets the box
// equals it, the other is rounded down; never below one pixel.
QSize FitInside(int w, int h, int boxW, int boxH);
// The smallest size of the source's proportions that covers the box: the side that meets the
// box equals it, the other is rounded up. Sides of 0 or less are handled as Fit handles them.
QSize FitCover(int w, int h, int boxW, int boxH);

bool IsXmlFile(const QString& path);
