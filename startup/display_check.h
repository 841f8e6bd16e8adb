// Start-up without a usable display: the cause in one plain line, not Qt's abort.
#pragma once

#include <optional>
#include <string>

namespace startup {

// Why there is no display to try: "cannot show the window: neither DISPLAY nor WAYLAND_DISPLAY is set"
// where QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY are all unset or empty; nothing otherwise.
std::optional<std::string> MissingDisplay();

// Called with the reason where Qt cannot start; it must end the program.
using CannotStart = void (*)(const std::string& reason);

// Held around the construction of Qt's application object, whose messages it holds back meanwhile. Qt's
// fatal error there, that no platform could start, goes to `cannotStart` as "cannot show the window: no
// display could be opened with" and the variables that named one, since Qt aborts once its fatal message is
// handled. When Qt starts, the messages it gave are passed on unchanged.
class DisplayGuard {
 public:
  explicit DisplayGuard(CannotStart cannotStart);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace startup
