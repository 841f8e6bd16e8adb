// Start-up beside a session or accessibility bus that never answers, on which Qt would wait for good.
#pragma once

#include <chrono>

namespace startup {

// How long a bus may take to answer before it counts as silent.
inline constexpr std::chrono::milliseconds kBusPatience{2000};

// Before Qt's application object is made: the session bus and the accessibility bus, found as every
// accessibility client finds it, are each given kBusPatience to answer. Qt's connections to them have no
// timeout of their own (the accessibility bridge makes them while the window is built), so a silent bus
// is made to fail at once instead, and the window appears with screen-reader access off: the variable
// naming that bus is set to an address of no transport, for this process only (the browser gets the
// kept environment). A bus that answers, or one that cannot be judged, is left to Qt.
void AvoidSilentBuses();

}  // namespace startup
