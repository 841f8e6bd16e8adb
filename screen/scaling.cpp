// Screen scaling, kept free of widgets and of the real screen so that it can be checked for any of them.
#include "screen/scaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace screen {

int ScaleRounded(int value, int numerator, int denominator) {
  if (denominator == 0) return value;
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = std::llabs(denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

Scaling ScalingFor(int screenPixelsPerInch, int designPixelsPerInch, const BaseFont& font,
                   const TextHeightFn& textHeight) {
  if (screenPixelsPerInch <= 0 || designPixelsPerInch <= 0 || font.height <= 0) return {};
  const int screenFontHeight = ScaleRounded(font.height, screenPixelsPerInch, designPixelsPerInch);
  // A stand-in at the design's own size is measured against itself: the factor is one, whatever its height.
  if (font.substituted && screenFontHeight == font.height) return {};
  const int designHeight = font.substituted ? textHeight(font.family, font.height) : font.designTextHeight;
  const int screenHeight = textHeight(font.family, screenFontHeight);
  if (designHeight <= 0 || screenHeight <= 0) return {screenPixelsPerInch, designPixelsPerInch};
  return {screenHeight, designHeight};
}

ScreenMetrics MetricsFor(qreal logicalPixelsPerInch, qreal pixelRatio, int designPixelsPerInch, const BaseFont& font,
                         const TextHeightFn& textHeight) {
  // Clamped as a floating-point number first: a factor such as 1e300 has no integer to round to.
  const qreal resolution = logicalPixelsPerInch * pixelRatio;
  const int screenPixelsPerInch = std::isnan(resolution)
                                      ? designPixelsPerInch
                                      : qRound(std::clamp<qreal>(resolution, designPixelsPerInch * kSmallestResolution,
                                                                 designPixelsPerInch * kLargestResolution));
  return {ScalingFor(screenPixelsPerInch, designPixelsPerInch, font, textHeight), pixelRatio};
}

}  // namespace screen
