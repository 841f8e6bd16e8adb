// Start-up without a usable display: one plain line naming the cause and exit status 1, not Qt's abort.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace startup {

// What Qt reads from the environment to pick and open its platform; unset variables are empty optionals.
struct PlatformEnvironment {
  std::optional<std::string> qpaPlatform;     // QT_QPA_PLATFORM
  std::optional<std::string> sessionType;     // XDG_SESSION_TYPE
  std::optional<std::string> display;         // DISPLAY
  std::optional<std::string> waylandDisplay;  // WAYLAND_DISPLAY
  std::optional<std::string> runtimeDir;      // XDG_RUNTIME_DIR

  static PlatformEnvironment FromProcess();
};

// The platform plugins Qt 6.4 tries, in order: the ';'-separated QT_QPA_PLATFORM when it is not empty
// (each name without its ':' options), else Wayland and then X11 when the session says Wayland or
// WAYLAND_DISPLAY is set at all, else X11.
std::vector<std::string> PlatformCandidates(const PlatformEnvironment& environment);

// Whether no candidate could possibly start, judged without connecting to anything: X11 without a
// DISPLAY, Wayland where its socket is not there. Platforms it cannot judge count as possible.
bool NoPlatformCanStart(const PlatformEnvironment& environment,
                        const std::function<bool(const std::string&)>& socketExists);

// The cause, in plain words, of every candidate failing; `available` lists the platform plugins that are
// installed, when known, so that a misspelt QT_QPA_PLATFORM can be named as such.
std::string NoDisplayCause(const PlatformEnvironment& environment,
                           const std::optional<std::vector<std::string>>& available);

// Held around the construction of Qt's application object. First, where no platform can start, prints
// "<program>: cannot show the window: <cause>" and exits with status 1 before Qt prints anything; then,
// for the failures only a connection shows, holds back Qt's messages and turns its fatal "no platform
// plugin could be initialized" into the same line and status. When Qt starts, the messages it gave while
// trying are passed on unchanged, so a normal start prints what it always did.
class PlatformStartGuard {
 public:
  explicit PlatformStartGuard(const char* program);
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;
};

}  // namespace startup
