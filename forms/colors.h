// A definition's colours on this desktop's palette, kept readable on light, dark and high-contrast ones.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

#include "forms/definition.h"

namespace forms {

// The contrast ratio of two colours as WCAG defines it: 1 for the same colour up to 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast for text against its background, and for a line, such as a frame, against either side.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLineContrast = 3.0;
// The focus aims past those floors: its ring, and a focused text's ground, at 3.5:1 on the face, the text 5:1.
inline constexpr double kFocusContrast = 3.5;
inline constexpr double kFocusTextContrast = 5.0;

// `wanted` where it reaches `minimum` against `background`, else `alternative` where that does, else `wanted`
// made lighter or darker until it does.
QColor Readable(const QColor& wanted, const QColor& background, const QColor& alternative, double minimum);

// A definition's colour on this palette: the system colours from it, and the fixed ones made readable on its
// window colour (blue on a dark desktop becomes its link colour, or a lighter blue).
QColor ColorOf(Color color, const QPalette& palette);

// Sets a widget's text colours to a definition's colour on `system`, whose window colour is the widget's face.
void ApplyColor(QWidget* widget, Color color, const QPalette& system);

// A box's frame line: of the palette's shades that stand out enough, the one that stands out least; else text colour.
QColor FrameColor(const QPalette& palette, const QColor& face, const QColor& inside);

// A focus ring's colour on `face`: the palette's highlight, made lighter or darker until it reaches kFocusContrast.
QColor FocusColor(const QPalette& palette, const QColor& face);

// The colours of a text shown on the focus colour: that colour behind it (moved further from the face where
// no text colour could read at 5:1 on it), and the text readable on it (Readable, highlighted text second).
struct FocusedText {
  QColor behind;
  QColor text;
};
FocusedText FocusedTextColors(const QPalette& palette, const QColor& face, const QColor& text);

}  // namespace forms
