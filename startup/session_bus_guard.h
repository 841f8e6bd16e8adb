// Start-up beside a session bus that takes connections and never answers, where Qt would wait for good.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace startup {

enum class BusAnswer {
  Answers,  // it answered, or it cannot be reached at all: either way nothing waits on it
  Silent,   // it took the connection and said nothing in the time given
  Unknown,  // no address, or one reached in a way not tried here (libdbus's autolaunch, tcp, systemd...)
};

// Tries the session bus at `address` (D-Bus address syntax: ';'-separated, unix:path= or unix:abstract=
// entries tried in order, as libdbus does) by opening its authentication, which a bus answers at once.
BusAnswer ProbeSessionBus(std::string_view address, std::chrono::milliseconds timeout);

// Held around the construction of Qt's application object. Where the session bus is silent, Qt's own
// connection to it (which the accessibility bridge makes while the window is built, and which has no
// timeout) is made to fail at once instead, so the window appears with screen-reader access off; the
// variable naming the bus is changed only for that moment, so programs started later, such as the
// browser, get it as it was. With a bus that answers, nothing is changed.
class SessionBusGuard {
 public:
  SessionBusGuard();
  ~SessionBusGuard();
  SessionBusGuard(const SessionBusGuard&) = delete;
  SessionBusGuard& operator=(const SessionBusGuard&) = delete;

  // How long a bus may take to answer before it counts as silent.
  static constexpr std::chrono::milliseconds kPatience{2000};

 private:
  std::optional<std::string> replaced_;  // the address as it was, while it is replaced
};

}  // namespace startup
