#pragma once

#include <QString>

#include <exception>

// The reason a library's exception gives, as shown to the user. The reason is what tells a
// failure from a success, and libvips may throw with an empty message when a loader left
// none, so an empty text becomes `fallback`.
inline QString FailureText(const std::exception& error, const QString& fallback) {
    const QString text = QString::fromUtf8(error.what()).trimmed();
    return text.isEmpty() ? fallback : text;
}
