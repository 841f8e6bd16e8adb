// The focus ring: where the keyboard's focus is, drawn so that it stands out on any palette.
#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace forms {

// Whether a widget shows its focus: it has it, and the keyboard has moved the focus in its window, so that a
// window used with the mouse alone never shows a ring, as in Qt's own styles.
bool ShowsFocus(const QWidget* widget);

// How wide a focus ring is and how far it stands off what it marks, in widget pixels: two device pixels
// wide and one off at 96 ppi, growing with the screen's resolution, always whole device pixels.
struct FocusRing {
  qreal width = 2;
  qreal gap = 1;
};
FocusRing RingFor(qreal screenPixelsPerInch, qreal pixelRatio);
FocusRing RingFor(const QWidget* widget);

QRectF RingBounds(const QRectF& marked, const FocusRing& ring);

void PaintFocusRing(QPainter& painter, const QRectF& marked, const FocusRing& ring, const QColor& color);

// Paints the ring on a container's face around whichever of its controls shows the focus (not MarksOwnFocus).
void PaintChildFocusRings(QWidget* container, QPainter& painter);

// Has the ring around a control drawn again, or taken away, once the focus has come or gone.
void UpdateFocusRing(QWidget* widget);

}  // namespace forms
