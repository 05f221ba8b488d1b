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
