/*
 * GoogleTest uses these PrintTo overloads for QString, QSize and QPointF values, quoting strings
 * and writing sizes as width x height.
 */
#pragma once

#include <QPointF>
#include <QSize>
#include <QString>

#include <ostream>

// Readable values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}
