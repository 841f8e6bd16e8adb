// Start-up without a usable display: the cause in one plain line, not Qt's abort.
#pragma once

#include <optional>
#include <string>

namespace startup {

// Why there is no display to try, where QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY are all unset or empty.
std::optional<std::string> MissingDisplay();

// Called with the reason where Qt cannot start; it must end the program.
using CannotStart = void (*)(const std::string& reason);

// Held while Qt's application object is made: Qt's messages are held back and passed on once it has started,
// and its fatal error that no platform could start goes to `cannotStart` first, as Qt aborts after it.
class DisplayGuard {
 public:
  explicit DisplayGuard(CannotStart cannotStart);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace startup
