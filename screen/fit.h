// How large a window and its text may be on a screen: all of it in the work area, each line on one line.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

#include "screen/scaling.h"
#include "screen/work_area.h"

namespace screen {

// The largest text size of at most `largest` device pixels that `fits`, halving the range down to half of it
// (hinting may so pass over a size that fits between two that do not); `largest` where half does not fit.
int FittingFontPixels(int largest, const std::function<bool(int pixels)>& fits);

// The smallest the window is scaled to to fit a monitor: half its design size, its text 8 and 9 pixels high.
inline constexpr Scaling kSmallestFit{1, 2};

struct WindowFit {
  ScreenMetrics metrics;  // the screen's own, or smaller where the window would not fit at those
  QPoint position;        // of the frame's outer corner
  bool fits = true;       // the whole window, frame included, lies inside the monitor's work area
};

// A window of `client` design pixels scaled down (not below kSmallestFit) where, with `frame`, it is larger
// than the work area of the monitor at `designed`, and moved just enough to lie inside it.
WindowFit FitWindow(const ScreenMetrics& metrics, QSize client, QPoint designed, const QMargins& frame,
                    const std::vector<Monitor>& monitors);

}  // namespace screen
