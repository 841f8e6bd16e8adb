// Who scales the window to the screen: the form layer's own rule, in whole device pixels, not the toolkit.
#pragma once

namespace startup {

// Qt's own high-DPI scaling multiplies every widget pixel by the screen's fractional ratio (1.25 at
// Xft.dpi 120), so one-pixel lines and design edges land between device pixels. The form layer already
// scales every size and font to the screen's resolution, so on X11 Qt is told to leave pixels alone and
// the ratio stays 1. On Wayland the ratio is the compositor's, and Qt keeps it whatever it is told: the
// output's whole scale, and from Qt 6.5 on each window's own scale where the compositor gives one
// (wp_fractional_scale_v1), fractional at a desktop scale of 125 or 150 %, while the screen's ratio is
// that scale rounded up. The form layer scales to the window's own ratio and draws its lines on whole
// device pixels at any ratio.
//
// The user's explicit Qt scale settings are handled the same way: QT_SCALE_FACTOR is honoured by the form
// layer's rule (it multiplies the resolution the rule scales to), so the window stays crisp at any factor;
// per-screen factors and the rounding policy only steer Qt's own scaling, which is off, and are ignored.

// Turns Qt's own scaling off for this process, before its application object is made. Programs the window
// starts get the user's settings from the kept environment (startup/environment.h).
void TurnOffToolkitScaling();

// The factor from the user's QT_SCALE_FACTOR (1 where unset or not a sound positive number); the form
// layer multiplies the screen's resolution by it.
double UserScaleFactor();

// A QT_SCALE_FACTOR value as a factor: a positive finite number, else 1.
double ParseScaleFactor(const char* value);

}  // namespace startup
