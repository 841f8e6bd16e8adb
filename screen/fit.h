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

// The size text is drawn at: the largest whole number of device pixels, at most `largest` (what the scaling
// rule gives), at which `fits` holds, as far as the sizes asked tell: `largest` or the next size down
// where either fits, else a size that fits where the next larger one does not, found by halving the range.
// Hinting can make a smaller size the wider one, and then a size between two that do not fit, which would
// fit, may be passed over. Below half of `largest` the text would be too small to read, so where half does
// not fit, the text keeps `largest`: the control is too narrow for its text at any size. `fits` is asked
// at most 3 + log2(largest) times.
int FittingFontPixels(int largest, const std::function<bool(int pixels)>& fits);

// The smallest the window is scaled to to fit a monitor, in device pixels per design pixel: half its
// design size, where its text is still eight and nine pixels high.
inline constexpr Scaling kSmallestFit{1, 2};

struct WindowFit {
  ScreenMetrics metrics;  // the screen's own, or smaller where the window would not fit at those
  QPoint position;        // of the frame's outer corner
  bool fits = true;       // the whole window, frame included, lies inside the monitor's work area
};

// Where a window of `client` design pixels opens and how far it is scaled. The monitor is the one that
// holds the designed position, else the first one (WorkAreaAt). Where the window at the screen's scale, with `frame`
// around it, is larger than that monitor's work area, it is scaled down to the largest factor at which it
// fits, but never below kSmallestFit (a screen whose own scale is smaller keeps its own). Then it opens at
// the designed position, moved just enough to lie inside the work area (PlaceOnScreen). With no monitor or
// no area known, nothing changes.
WindowFit FitWindow(const ScreenMetrics& metrics, QSize client, QPoint designed, const QMargins& frame,
                    const std::vector<Monitor>& monitors);

}  // namespace screen
