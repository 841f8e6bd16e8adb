// Where a window opens: at its designed position, moved just enough to stay on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace screen {

// Per axis, the designed position moved just enough for a window of `outer` (with its frame) to lie inside
// `available`, or at the area's near edge where it is larger.
QPoint PlaceOnScreen(QPoint designed, QSize outer, const QRect& available);

}  // namespace screen
