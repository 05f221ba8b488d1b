#pragma once

#include <QString>

#include <vips/vips.h>

#include <exception>

// The reason a library's exception gives, as shown to the user. The reason is what tells a
// failure from a success, and libvips may throw with an empty message when a loader left
// none, so an empty text becomes `fallback`. libvips gathers its messages in one buffer for
// the whole process and its exceptions copy that buffer without emptying it: it is emptied
// once the reason is taken, so the next failure does not repeat this one's lines.
inline QString FailureText(const std::exception& error, const QString& fallback) {
    const QString text = QString::fromUtf8(error.what()).trimmed();
    vips_error_clear();
    return text.isEmpty() ? fallback : text;
}

// Why a destination folder takes no file at all, so that every later file there would fail
// the same way.
enum class TDestinationFault { None, Full, Gone, ReadOnly, Denied };

// The fault of the folder `folder` that the system's error `code` shows, judged from the
// folder itself where the code alone does not tell (a name missing in a folder still there).
TDestinationFault DestinationFaultOf(int code, const QString& folder);
// The fault the folder shows by itself, for encoders that wrote to a handle and left no
// error code behind.
TDestinationFault DestinationFaultOf(const QString& folder);
QString DestinationFaultText(TDestinationFault fault);

// A picture of a format the program does not read, or of none it knows.
inline QString UnsupportedFormatText() {
    return QStringLiteral("Unknown or unsupported image format");
}

// The library's text as a detail of the program's own reason: without the library's source
// locations ("@ error/file.c/Function/123"), the picture's name the message names already,
// module prefixes and repeated lines; its first line only.
QString LibraryDetail(const QString& text, const QString& path);

// A failure while the picture at `path` was read or worked on, in the user's terms: it
// cannot be read because it is damaged, of a format the program does not read, or too
// large; or its output could not be written. The library's text follows as a detail.
// Exceptions the program raised itself keep their own text.
QString PictureFailure(const std::exception& error, const QString& path);
// The same for a library's text taken from its buffer.
QString PictureFailureText(const QString& libraryText, const QString& path);
