// Readable test failures for Qt's geometry types.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
// namespace beside Qt's types; a rectangle prints as 0,40 1920x1040.
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << "," << p.y(); }
