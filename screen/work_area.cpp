// The work area rule, kept free of the X server so that it can be checked for any desktop.
#include "screen/work_area.h"

#include <algorithm>

namespace screen {

// Works out the rectangle left for windows once panels have taken their strips, by integer
// arithmetic alone. Struts that give only depths are widened to the full form, WorkAreaOf cuts
// struts off an area one after another, and WorkAreaAt looks up the area a monitor already
// carries. QRect's edges are inclusive, hence the many minus ones.
Strut WholeEdgeStrut(int left, int right, int top, int bottom, QSize screen) {
  const int lastX = screen.width() - 1;
  const int lastY = screen.height() - 1;
  return {left, right, top, bottom, 0, lastY, 0, lastY, 0, lastX, 0, lastX};
}

QRect WorkAreaOf(const QRect& area, const std::vector<Strut>& struts, QSize screen) {
  QRect free = area;
  for (const Strut& strut : struts) {
    // Cut on a copy, so that a strut that would empty the area is dropped with all its edges.
    QRect rest = free;
    // Tested against the whole area, not what is left of it, so earlier struts do not change
    // whether this one counts.
    const auto reserved = [&](int depth, const QRect& strip) { return depth > 0 && strip.intersects(area); };
    if (reserved(strut.top, QRect(QPoint(strut.topFirstX, 0), QPoint(strut.topLastX, strut.top - 1))))
      rest.setTop(std::max(rest.top(), strut.top));
    // On a screen 1080 high, a depth of 40 reserves rows 1040 to 1079, and the last free row
    // becomes 1039.
    if (reserved(strut.bottom, QRect(QPoint(strut.bottomFirstX, screen.height() - strut.bottom),
                                     QPoint(strut.bottomLastX, screen.height() - 1))))
      rest.setBottom(std::min(rest.bottom(), screen.height() - strut.bottom - 1));
    if (reserved(strut.left, QRect(QPoint(0, strut.leftFirstY), QPoint(strut.left - 1, strut.leftLastY))))
      rest.setLeft(std::max(rest.left(), strut.left));
    if (reserved(strut.right, QRect(QPoint(screen.width() - strut.right, strut.rightFirstY),
                                    QPoint(screen.width() - 1, strut.rightLastY))))
      rest.setRight(std::min(rest.right(), screen.width() - strut.right - 1));
    if (rest.isValid()) free = rest;
  }
  return free;
}

QRect WorkAreaAt(QPoint designed, const std::vector<Monitor>& monitors) {
  if (monitors.empty()) return {};
  // Where monitors overlap, the first in the list wins.
  const auto holder = std::find_if(monitors.begin(), monitors.end(),
                                   [&](const Monitor& monitor) { return monitor.geometry.contains(designed); });
  const Monitor& monitor = holder != monitors.end() ? *holder : monitors.front();
  return monitor.workArea.isValid() ? monitor.workArea : monitor.geometry;
}

}  // namespace screen
