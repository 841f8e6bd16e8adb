// How a window's design maps to a real screen: its resolution, its pixel ratio and the base font there.
#pragma once

#include <string>
#include <vector>

#include "screen/scaling.h"
#include "screen/work_area.h"

class QScreen;

namespace screen {

// What a window was drawn at: the design resolution and the base font.
struct Design {
  int pixelsPerInch = 96;
  std::string fontFamily;
  int fontHeight = 0;  // character height in pixels at the design resolution
  int textHeight = 0;  // that font's text height at design, as the window was drawn with it
};

// The base font as this system draws it: the family that stands in for the design's where it is missing.
BaseFont MeasuredBaseFont(const Design& design);

// `userScaleFactor` is the factor the user set for Qt programs. It enlarges the resolution, since Qt's own
// scaling is off.
ScreenMetrics MeasureScreen(const Design& design, const QScreen* screen, double userScaleFactor);
// The same for a window on that screen whose own pixel ratio is `pixelRatio`: on Wayland the compositor
// gives each window its ratio, fractional where the desktop's scale is, while the screen's is whole.
ScreenMetrics MeasureScreen(const Design& design, const QScreen* screen, double userScaleFactor, qreal pixelRatio);

// Every monitor, the primary one first, with its work area: what Qt counts as available, less what panels
// reserve across it. The desktop's one published work area covers all monitors at once and cannot tell a
// panel on one of them, so the panels' own struts are read as well.
std::vector<Monitor> MeasureMonitors();

}  // namespace screen
