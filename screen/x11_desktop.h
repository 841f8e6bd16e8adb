// What the X desktop tells before a window is shown: the panels' struts and the frame it is to get.
#pragma once

#include <QMargins>

#include <chrono>
#include <optional>
#include <vector>

#include "screen/work_area.h"

namespace screen {

// The struts of every window the window manager manages (_NET_CLIENT_LIST): its panels, docks and the like.
// None where the desktop is not X11.
std::vector<Strut> DesktopStruts();

// The frame the window manager gives an ordinary window, asked before the program's window is made
// (_NET_REQUEST_FRAME_EXTENTS, for a window of its own that is never shown) where the window manager offers
// that, waiting up to `wait` for its answer. No frame at all where no window manager announces what it
// offers (_NET_SUPPORTED), as where none runs. Unknown where it does not offer to tell, gives no answer in
// time, or the desktop is not X11.
std::optional<QMargins> RequestFrameExtents(std::chrono::milliseconds wait);

}  // namespace screen
