// Start-up beside a session bus that takes connections and never answers, where Qt would wait for good.
#pragma once

#include <chrono>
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

// How long a bus may take to answer before it counts as silent.
inline constexpr std::chrono::milliseconds kBusPatience{2000};

// Before Qt's application object is made: where the session bus is silent, Qt's own connection to it (which
// the accessibility bridge makes while the window is built, and which has no timeout) is made to fail at
// once instead, so that the window appears with screen-reader access off. The variable naming the bus is
// changed for this process only; programs started later, such as the browser, get the kept environment.
void AvoidSilentSessionBus();

}  // namespace startup
