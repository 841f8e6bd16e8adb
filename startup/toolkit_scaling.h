// Who scales the window to the screen: the form layer's own rule, in whole device pixels, not the toolkit.
#pragma once

namespace startup {

// Qt's own high-DPI scaling multiplies every widget pixel by the screen's fractional ratio (1.25 at
// Xft.dpi 120), so one-pixel lines and design edges land between device pixels. The form layer already
// scales every size and font to the screen's resolution, so on X11 Qt is told to leave pixels alone and
// the ratio stays 1. Compositors that scale by whole numbers (Wayland's output scale) still do so, since
// that factor is the platform's own and never fractional.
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
