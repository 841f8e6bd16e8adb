// Where the X root window says the accessibility bus is, read before Qt connects to the display.
#pragma once

#include <optional>
#include <string>

namespace startup {

// The X root window's AT_SPI_BUS property on `display` (DISPLAY's syntax; the default display when null),
// which the desktop's launcher sets; nothing when it is not set or the display cannot be opened.
std::optional<std::string> RootWindowAccessibilityBus(const char* display);

}  // namespace startup
