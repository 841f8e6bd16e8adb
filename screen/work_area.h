// The part of each monitor that windows may cover: the monitor less the strips that desktop panels reserve.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace screen {

// One monitor and its work area, both in widget pixels, as the desktop places windows.
struct Monitor {
  QRect geometry;
  QRect workArea;  // invalid where no work area is known: then the whole monitor is
};

// What a window such as a panel reserves along each edge of the whole X screen (_NET_WM_STRUT_PARTIAL).
struct Strut {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int leftFirstY = 0;
  int leftLastY = 0;
  int rightFirstY = 0;
  int rightLastY = 0;
  int topFirstX = 0;
  int topLastX = 0;
  int bottomFirstX = 0;
  int bottomLastX = 0;
};

// A strut given the old way (_NET_WM_STRUT: depths alone) spans its whole edge of a screen of `screen`.
Strut WholeEdgeStrut(int left, int right, int top, int bottom, QSize screen);

// `area` less every strip a strut reserves across it, its depths counted from the edges of the whole screen
// of `screen`'s size; a strut that would leave nothing of the area is no panel's and is passed over.
QRect WorkAreaOf(const QRect& area, const std::vector<Strut>& struts, QSize screen);

// The work area of the monitor at `designed`, else of the first; the monitor itself where none is known.
QRect WorkAreaAt(QPoint designed, const std::vector<Monitor>& monitors);

}  // namespace screen
