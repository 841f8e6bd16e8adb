// The fitting rules, kept free of windows and fonts so that they can be checked for any screen and text.
#include "screen/fit.h"

#include <algorithm>
#include <cmath>

#include "screen/placement.h"

namespace screen {
namespace {

Scaling Within(int room, int design, qreal pixelRatio) {
  const int devicePixels = static_cast<int>(std::floor(std::max(room, 0) * pixelRatio + 1e-9));
  return {devicePixels, design};
}

}  // namespace

int FittingFontPixels(int largest, const std::function<bool(int pixels)>& fits) {
  if (largest <= 0 || fits(largest)) return largest;
  int low = largest - largest / 2;  // the smallest allowed: half of the largest, rounded up
  if (low == largest) return largest;
  // Hinting most often makes the rule's size a little too wide, and the next one down fits: asked first.
  int high = largest - 1;
  if (fits(high)) return high;
  if (low == high || !fits(low)) return largest;
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

WindowFit FitWindow(const ScreenMetrics& metrics, QSize client, QPoint designed, const QMargins& frame,
                    const std::vector<Monitor>& monitors) {
  const QRect area = WorkAreaAt(designed, monitors);
  if (!area.isValid() || client.width() <= 0 || client.height() <= 0) return {metrics, designed, true};

  Scaling scaling = metrics.scaling;
  const int roomX = area.width() - frame.left() - frame.right();
  const int roomY = area.height() - frame.top() - frame.bottom();
  for (const Scaling& limit :
       {Within(roomX, client.width(), metrics.pixelRatio), Within(roomY, client.height(), metrics.pixelRatio)}) {
    if (Smaller(limit, scaling)) scaling = limit;
  }
  if (Smaller(scaling, kSmallestFit)) scaling = Smaller(metrics.scaling, kSmallestFit) ? metrics.scaling : kSmallestFit;

  const ScreenMetrics fitted{scaling, metrics.pixelRatio};
  const QSize outer(fitted.Size(client.width()) + frame.left() + frame.right(),
                    fitted.Size(client.height()) + frame.top() + frame.bottom());
  const bool fits = outer.width() <= area.width() && outer.height() <= area.height();
  return {fitted, PlaceOnScreen(designed, outer, area), fits};
}

}  // namespace screen
