// Start-up without a usable display: one plain line naming the cause and exit status 1, not Qt's abort.
#pragma once

#include <string>

namespace startup {

// Before Qt's application object is made: with neither QT_QPA_PLATFORM, DISPLAY nor WAYLAND_DISPLAY set
// there is no display to try, so this prints "<program>: cannot show the window: neither DISPLAY nor
// WAYLAND_DISPLAY is set" and exits with status 1 before Qt prints anything.
void ExitWithoutDisplay(const char* program);

// Prints "<program>: cannot show the window: <cause>" and exits with status 1, past every exit handler.
[[noreturn]] void CannotShowTheWindow(const char* program, const std::string& cause);

// Held around the construction of Qt's application object. Qt's messages are held back meanwhile. Its
// fatal error there, that no platform could start, becomes one line, "<program>: cannot show the window:
// no display could be opened with" and the variables that named one, and exit status 1. When Qt starts,
// the messages it gave are passed on unchanged, so a normal start prints what it always did.
class DisplayGuard {
 public:
  explicit DisplayGuard(const char* program);
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace startup
