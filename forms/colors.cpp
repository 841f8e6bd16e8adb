// Colour contrast as the accessibility guidelines measure it, and colours chosen by it.
#include "forms/colors.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace forms {
namespace {

// Relative luminance of an sRGB colour, from 0 for black to 1 for white.
double Luminance(const QColor& color) {
  // Undoes the sRGB gamma curve, since the luminance weights apply to linear light: a channel at
  // 0.5 becomes about 0.214. Near black the curve is a straight line.
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = color.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// `colour` made lighter or darker one step at a time, each measured as it is drawn, eight bits a channel
// (rounded there, a colour just past the line can fall back under it), until `enough` holds; or none.
template <typename Enough>
std::optional<QColor> MovedUntil(const QColor& colour, bool lighter, Enough enough) {
  const QColor hsl = colour.toHsl();
  for (int step = 1; step <= 100; ++step) {
    const float toward = (lighter ? 1.0F - hsl.lightnessF() : -hsl.lightnessF()) * static_cast<float>(step) / 100.0F;
    const QColor moved(QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), hsl.lightnessF() + toward).rgb());
    if (enough(moved)) return moved;
  }
  return std::nullopt;
}

// Whether white stands out more than black against `background`.
bool LighterStandsOut(const QColor& background) {
  return ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background);
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double first = Luminance(a);
  const double second = Luminance(b);
  // The lighter colour goes on top, so argument order doesn't matter, and 0.05 keeps the divisor
  // above zero for black.
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor Readable(const QColor& wanted, const QColor& background, const QColor& alternative, double minimum) {
  if (ContrastRatio(wanted, background) >= minimum) return wanted;
  if (ContrastRatio(alternative, background) >= minimum) return alternative;
  // Towards white or black, whichever stands out more against the background.
  const bool lighter = LighterStandsOut(background);
  const std::optional<QColor> moved =
      MovedUntil(wanted, lighter, [&](const QColor& c) { return ContrastRatio(c, background) >= minimum; });
  if (moved) return *moved;
  return lighter ? QColor(Qt::white) : QColor(Qt::black);
}

QColor ColorOf(Color color, const QPalette& palette) {
  switch (color) {
    case Color::BtnFace:
      return palette.color(QPalette::Button);
    case Color::Blue:
      return Readable(QColor(0, 0, 255), palette.color(QPalette::Window), palette.color(QPalette::Link), kTextContrast);
    case Color::WindowText:
      break;
  }
  return palette.color(QPalette::WindowText);
}

void ApplyColor(QWidget* widget, Color color, const QPalette& system) {
  const QColor text = ColorOf(color, system);
  QPalette palette = widget->palette();
  // Labels, edit boxes and buttons take their text from different roles, so all three are set.
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::ButtonText, text);
  widget->setPalette(palette);
}

QColor FrameColor(const QPalette& palette, const QColor& face, const QColor& inside) {
  // Of the palette's own shades that stand out enough, the one that stands out least.
  QColor best = palette.color(QPalette::WindowText);
  // Zero means none chosen yet, as a real ratio is at least 1.
  double bestContrast = 0;
  for (const QPalette::ColorRole role :
       {QPalette::Dark, QPalette::Shadow, QPalette::Mid, QPalette::Midlight, QPalette::Light}) {
    const QColor line = palette.color(role);
    // Standing out on one side is enough. With ratios 5, 3.2 and 2, the shade at 3.2 wins.
    const double contrast = std::max(ContrastRatio(line, face), ContrastRatio(line, inside));
    if (contrast >= kLineContrast && (bestContrast == 0 || contrast < bestContrast)) {
      best = line;
      bestContrast = contrast;
    }
  }
  return best;
}

QColor FocusColor(const QPalette& palette, const QColor& face) {
  const QColor highlight = palette.color(QPalette::Highlight);
  return Readable(highlight, face, highlight, kFocusContrast);
}

FocusedText FocusedTextColors(const QPalette& palette, const QColor& face, const QColor& text) {
  const QColor focus = FocusColor(palette, face);
  // Some colour reads at 5:1 on a colour where white or black does.
  const auto roomForText = [](const QColor& behind) {
    return std::max(ContrastRatio(Qt::white, behind), ContrastRatio(Qt::black, behind)) >= kFocusTextContrast;
  };
  const QColor behind =
      roomForText(focus) ? focus : MovedUntil(focus, LighterStandsOut(face), roomForText).value_or(focus);
  return {behind, Readable(text, behind, palette.color(QPalette::HighlightedText), kFocusTextContrast)};
}

}  // namespace forms
