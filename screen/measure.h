// How a window's design maps to a real screen: its resolution, its pixel ratio and the base font there.
#pragma once

#include <string>
#include <vector>

#include "screen/scaling.h"
#include "screen/work_area.h"

class QScreen;

namespace screen {

struct Design {
  int pixelsPerInch = 96;
  std::string fontFamily;
  int fontHeight = 0;  // character height in pixels at the design resolution
  int textHeight = 0;  // that font's text height at design, as the window was drawn with it
};

// The base font as this system draws it: the family that stands in for the design's where it is missing.
BaseFont MeasuredBaseFont(const Design& design);

// A screen's metrics at its own pixel ratio or a window's (Wayland's), the resolution times `userScaleFactor`.
ScreenMetrics MeasureScreen(const Design& design, const QScreen* screen, double userScaleFactor);
ScreenMetrics MeasureScreen(const Design& design, const QScreen* screen, double userScaleFactor, qreal pixelRatio);

// Every monitor, the primary one first, with its work area: what Qt counts as available less the panels'
// struts, since the desktop's one work area spans all monitors and cannot tell a panel on one of them.
std::vector<Monitor> MeasureMonitors();

}  // namespace screen
