// Who scales the window to the screen: the form layer's own rule, in whole device pixels, not the toolkit.
#pragma once

namespace startup {

// Qt's own scaling would put one-pixel lines between device pixels at a fractional ratio (1.25 at Xft.dpi
// 120), and the form layer scales every size and font itself. On Wayland the ratio stays the compositor's
// whatever Qt is told, and the form layer scales to each window's own (tests/fractional_scale_test.sh).

// Turns Qt's own scaling off for this process, before its application object is made.
void TurnOffToolkitScaling();

// The user's QT_SCALE_FACTOR, by which the form layer multiplies the resolution (1 where unset or unsound).
double UserScaleFactor();

// A QT_SCALE_FACTOR value as a factor: a positive finite number, else 1.
double ParseScaleFactor(const char* value);

}  // namespace startup
