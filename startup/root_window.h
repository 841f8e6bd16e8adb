// Where the X root window says the accessibility bus is, read before Qt connects to the display.
#pragma once

#include <optional>
#include <string>

namespace startup {

// The X root window's AT_SPI_BUS on `display` (null: the default), set by the desktop's accessibility launcher.
std::optional<std::string> RootWindowAccessibilityBus(const char* display);

}  // namespace startup
