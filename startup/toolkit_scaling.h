// Who scales the window to the screen: the form layer's own rule, in whole device pixels, not the toolkit.
#pragma once

namespace startup {

// Turns Qt's own scaling off for this process, before its application object is made: at a fractional ratio
// it puts one-pixel lines between device pixels, and the form layer scales every size and font itself. On
// Wayland the ratio stays the compositor's, and the form layer follows it (tests/fractional_scale_test.sh).
void TurnOffToolkitScaling();

// The user's QT_SCALE_FACTOR, by which the form layer multiplies the resolution (1 where unset or unsound).
double UserScaleFactor();

// A QT_SCALE_FACTOR value as a factor: a positive finite number, else 1.
double ParseScaleFactor(const char* value);

}  // namespace startup
