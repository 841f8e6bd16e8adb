// What the X desktop tells before a window is shown: the panels' struts and the frame it is to get.
#pragma once

#include <QMargins>

#include <chrono>
#include <optional>
#include <vector>

#include "screen/work_area.h"

namespace screen {

// The struts of every window the window manager manages (_NET_CLIENT_LIST); none where the desktop is not X11.
std::vector<Strut> DesktopStruts();

// The frame the window manager gives an ordinary window (_NET_REQUEST_FRAME_EXTENTS), waiting up to `wait`:
// none without a window manager, unknown where it cannot tell in time or the desktop is not X11.
std::optional<QMargins> RequestFrameExtents(std::chrono::milliseconds wait);

}  // namespace screen
