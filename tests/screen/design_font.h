// The main window's base font as it was designed with, for tests that scale it without this system's fonts.
#pragma once

#include <map>
#include <string>

#include "screen/scaling.h"

namespace screen::testing {

// The base font's text heights as the window was designed with it: 16 at 13 pixels.
inline int DesignFontTextHeight(const std::string&, int pixels) {
  static const std::map<int, int> heights{{10, 13}, {13, 16}, {16, 20}, {21, 26}};
  const auto found = heights.find(pixels);
  return found == heights.end() ? 0 : found->second;
}

inline BaseFont Base(bool substituted) { return {"MS Sans Serif", 13, 16, substituted}; }

}  // namespace screen::testing
