// A definition's colours on this desktop's palette, kept readable on light, dark and high-contrast ones.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

#include "forms/definition.h"

namespace forms {

// The contrast ratio of two colours as the Web Content Accessibility Guidelines define it: 1 for the same
// colour up to 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast that text needs against its background, and a line, such as a box's frame, against
// what is on either side of it.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLineContrast = 3.0;
// The focus aims past those floors, so that it never stands just over the line: its ring, and the colour
// behind a focused text, at 3.5:1 against the face, and the focused text at 5:1 on that colour. Moved as
// far as the palette allows, white or black, it still reaches the floors.
inline constexpr double kFocusContrast = 3.5;
inline constexpr double kFocusTextContrast = 5.0;

// `wanted` where it reaches `minimum` against `background`; else `alternative` where that does; else
// `wanted` made lighter (on a dark background) or darker (on a light one) until it does.
QColor Readable(const QColor& wanted, const QColor& background, const QColor& alternative, double minimum);

// A definition's colour on a widget with this palette: the system colours from the palette, and the fixed
// colours readable against the palette's window colour, the one the widget is drawn on (blue on a dark
// desktop takes its link colour, or a lighter blue).
QColor ColorOf(Color color, const QPalette& palette);

// Sets a widget's text colours (window text, text, button text) to a definition's colour, taking the system
// colours from `system`, whose window colour is the face the widget is drawn on.
void ApplyColor(QWidget* widget, Color color, const QPalette& system);

// The colour of a box's frame line: of the palette's own shades (dark, shadow, mid, midlight, light) that
// stand out against the face around the box or against the box's inside, the one that stands out least;
// where none does, the palette's text colour.
QColor FrameColor(const QPalette& palette, const QColor& face, const QColor& inside);

// The colour of a focus ring drawn on `face`, where nothing else stands beside it: the palette's highlight,
// the desktop's own colour for what is chosen, where it stands out at 3.5:1 against the face; else the
// highlight made lighter or darker until it does.
QColor FocusColor(const QPalette& palette, const QColor& face);

// The colours of a text that shows the focus by standing on the focus colour: that colour, behind it, and
// the text's own on it (`text` where it reads at 5:1 there, else the palette's highlighted text, else
// `text` made lighter or darker). A focus colour of middling lightness, which a very dark or very light
// face gives, leaves no text colour 5:1 on it: it is moved further from the face until one reads.
struct FocusedText {
  QColor behind;
  QColor text;
};
FocusedText FocusedTextColors(const QPalette& palette, const QColor& face, const QColor& text);

}  // namespace forms
