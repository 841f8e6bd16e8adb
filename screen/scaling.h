// The rule that scales a window from its design resolution to the screen it opens on.
#pragma once

#include <QtGlobal>

#include <functional>
#include <string>

#include "screen/device_pixels.h"

namespace screen {

// value * numerator / denominator rounded half away from zero, in 64 bits so that no product overflows;
// `value` itself where the denominator is 0.
int ScaleRounded(int value, int numerator, int denominator);

// Sizes scale by numerator / denominator: the base font's text height on the screen over its height at design.
struct Scaling {
  int numerator = 1;
  int denominator = 1;

  int Scale(int value) const { return ScaleRounded(value, numerator, denominator); }
  // Rounded toward zero instead.
  int ScaleDown(int value) const {
    return denominator == 0 ? value : static_cast<int>(static_cast<long long>(value) * numerator / denominator);
  }
  bool operator==(const Scaling&) const = default;
};

// Whether `a` scales sizes down more than `b`, as fractions (with positive denominators).
inline bool Smaller(const Scaling& a, const Scaling& b) {
  return static_cast<long long>(a.numerator) * b.denominator < static_cast<long long>(b.numerator) * a.denominator;
}

// Text height (ascent plus descent) of a font family at a pixel size; 0 where it cannot be measured.
using TextHeightFn = std::function<int(const std::string& family, int pixelSize)>;

struct BaseFont {
  std::string family;
  int height = 0;            // character height at the design resolution
  int designTextHeight = 0;  // that font's text height at design, as the window was drawn with it
  bool substituted = false;  // the family is missing and another font stands in for it
};

// First the base font's height follows the screen's pixels per inch, then everything follows the
// text height that font then has. A substitute font's own height at design stands for the original's,
// so that at the design resolution the window keeps its design size whatever font stands in: where the
// font's size on the screen is its size at design, the stand-in is not measured at all. Where the font
// cannot be measured, sizes follow the screen's resolution alone.
Scaling ScalingFor(int screenPixelsPerInch, int designPixelsPerInch, const BaseFont& font,
                   const TextHeightFn& textHeight);

// How design pixels become widget pixels on one screen.
struct ScreenMetrics {
  Scaling scaling;
  qreal pixelRatio = 1.0;  // device pixels per widget pixel

  // A design size scaled to the screen, in widget pixels.
  int Size(int design) const { return qRound(scaling.Scale(design) / pixelRatio); }
  // A window's design length scaled to the screen, in widget pixels that with the frame it draws itself
  // (`margin` widget pixels, in its buffer) are whole device pixels (WholeDeviceLength); the same as Size
  // at a whole pixel ratio.
  int WindowSize(int design, int margin = 0) const {
    return WholeDeviceLength(scaling.Scale(design), pixelRatio, margin);
  }
  // A design size scaled to the screen, in device pixels.
  int DeviceSize(int design) const { return scaling.Scale(design); }
  // A design position on the screen itself, which follows the pixel ratio only.
  int ScreenPosition(int design) const { return qRound(design / pixelRatio); }
  // A design font height scaled to the screen, in widget pixels; may be fractional. Rounded down in
  // device pixels, so that text never outgrows the boxes it was laid out to fit, which round to nearest.
  qreal FontPixels(int design) const { return scaling.ScaleDown(design) / pixelRatio; }
};

// The resolutions the rule scales to, as fractions of the design's: from half, where the window's text is
// still eight and nine pixels high, to eight times, more than any screen has. A setting beyond them (a slip
// of a few digits in a scale factor, a resolution of 0, or 1) is taken at the nearer bound, and one that is
// no number at all at the design's, so that no setting makes a window too small to read or too large to
// build; a screen smaller than the window at its resolution still makes it smaller (screen::FitWindow).
inline constexpr qreal kSmallestResolution = 0.5;
inline constexpr qreal kLargestResolution = 8.0;

// The metrics of a screen as Qt describes it: widget pixels per inch and device pixels per widget pixel.
// The rule is about the screen's own pixels, so its resolution is counted in device pixels: Xft.dpi 120
// on X11 reads as 96 logical pixels per inch at a ratio of 1.25, and that is a screen of 120.
ScreenMetrics MetricsFor(qreal logicalPixelsPerInch, qreal pixelRatio, int designPixelsPerInch, const BaseFont& font,
                         const TextHeightFn& textHeight);

}  // namespace screen
