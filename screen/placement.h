// Where a window opens: at its designed position, moved just enough to stay on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace screen {

// Per axis: the designed position where the window fits there; else moved just enough to lie inside the
// available area (up or left where it would reach past the far edge); the area's near edge where the window is larger
// than the area. `outer` is the window's size with its frame, where the window manager adds one.
QPoint PlaceOnScreen(QPoint designed, QSize outer, const QRect& available);

}  // namespace screen
