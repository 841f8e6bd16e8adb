// Start-up beside a session or accessibility bus that never answers, on which Qt would wait for good.
#pragma once

#include <chrono>

namespace startup {

inline constexpr std::chrono::milliseconds kBusPatience{2000};

// Before Qt starts: the session and accessibility buses get kBusPatience, side by side, to answer. Qt's own
// connections have no timeout, so a silent bus is pointed nowhere, for this process only, and the window
// comes up without screen-reader access; a bus that answers, or cannot be judged, is left to Qt.
void AvoidSilentBuses();

}  // namespace startup
