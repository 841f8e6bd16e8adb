// The rule that scales a window from its design resolution to the screen it opens on.
#pragma once

#include <QtGlobal>

#include <functional>
#include <string>

#include "screen/device_pixels.h"

namespace screen {

// value * numerator / denominator rounded half away from zero, in 64 bits; `value` where the denominator is 0.
int ScaleRounded(int value, int numerator, int denominator);

// Sizes scale by numerator / denominator: the base font's text height on the screen over its height at design.
struct Scaling {
  int numerator = 1;
  int denominator = 1;

  int Scale(int value) const { return ScaleRounded(value, numerator, denominator); }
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

// The factor: the base font's text height at the screen's resolution over its height at design, a stand-in's
// over its own, so that the design resolution keeps the design size; an unmeasurable font gives the ratio of
// the resolutions.
Scaling ScalingFor(int screenPixelsPerInch, int designPixelsPerInch, const BaseFont& font,
                   const TextHeightFn& textHeight);

// How design sizes become widget pixels (Size) and device pixels (DeviceSize) on one screen.
struct ScreenMetrics {
  Scaling scaling;
  qreal pixelRatio = 1.0;  // device pixels per widget pixel

  int Size(int design) const { return qRound(scaling.Scale(design) / pixelRatio); }
  // A window's design length in widget pixels that, with `margin`, are whole device pixels (WholeDeviceLength).
  int WindowSize(int design, int margin = 0) const {
    return WholeDeviceLength(scaling.Scale(design), pixelRatio, margin);
  }
  int DeviceSize(int design) const { return scaling.Scale(design); }
  // A design position on the screen itself, which follows the pixel ratio only.
  int ScreenPosition(int design) const { return qRound(design / pixelRatio); }
  // A design font height in widget pixels, rounded down in device pixels so text never outgrows its box.
  qreal FontPixels(int design) const { return scaling.ScaleDown(design) / pixelRatio; }
};

// The resolutions the rule scales to, as fractions of the design's: a setting beyond them is taken at the
// nearer bound (and no number at the design's), so no setting makes a window unreadable or too large to build.
inline constexpr qreal kSmallestResolution = 0.5;
inline constexpr qreal kLargestResolution = 8.0;

// A screen's metrics from Qt's logical pixels per inch and pixel ratio, in device pixels: 96 at 1.25 is 120.
ScreenMetrics MetricsFor(qreal logicalPixelsPerInch, qreal pixelRatio, int designPixelsPerInch, const BaseFont& font,
                         const TextHeightFn& textHeight);

}  // namespace screen
