// The placement rule, kept free of windows so that it can be checked for any screen.
#include "screen/placement.h"

#include <algorithm>

namespace screen {
namespace {

int PlaceOnAxis(int designed, int extent, int start, int length) {
  if (extent >= length) return start;
  return std::clamp(designed, start, start + length - extent);
}

}  // namespace

QPoint PlaceOnScreen(QPoint designed, QSize outer, const QRect& available) {
  if (!available.isValid()) return designed;
  return {PlaceOnAxis(designed.x(), outer.width(), available.left(), available.width()),
          PlaceOnAxis(designed.y(), outer.height(), available.top(), available.height())};
}

}  // namespace screen
