// Start-up beside a session or accessibility bus that never answers, on which Qt would wait for good.
#pragma once

#include <chrono>

namespace startup {

inline constexpr std::chrono::milliseconds kBusPatience{2000};

// Before Qt starts, gives the session and accessibility buses kBusPatience side by side and, as Qt's own
// connections have no timeout, points a silent one nowhere for this process; any other is left to Qt.
void AvoidSilentBuses();

}  // namespace startup
