// Where the focus ring goes, how wide it is, and its painting.
#include "forms/focus.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "forms/colors.h"
#include "forms/control.h"

namespace forms {

bool ShowsFocus(const QWidget* widget) {
  return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

FocusRing RingFor(qreal screenPixelsPerInch, qreal pixelRatio) {
  // Counted in device pixels, then turned into widget pixels: a ring of whole device pixels stays crisp.
  const qreal ratio = pixelRatio > 0 ? pixelRatio : 1;
  const qreal growth = std::max(screenPixelsPerInch, qreal(96)) / 96;
  const qreal width = std::max(2.0, std::round(2 * growth));
  const qreal gap = std::max(1.0, std::round(growth));
  return {width / ratio, gap / ratio};
}

FocusRing RingFor(const QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  return RingFor(widget->logicalDpiY() * ratio, ratio);
}

QRectF RingBounds(const QRectF& marked, const FocusRing& ring) {
  const qreal out = ring.gap + ring.width;
  return marked.adjusted(-out, -out, out, out);
}

void PaintFocusRing(QPainter& painter, const QRectF& marked, const FocusRing& ring, const QColor& color) {
  const QRectF outer = RingBounds(marked, ring);
  const QRectF inner = marked.adjusted(-ring.gap, -ring.gap, ring.gap, ring.gap);
  // Four bands, filled: no pen is centred on a pixel's edge, so none is blurred at any pixel ratio.
  painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), ring.width), color);
  painter.fillRect(QRectF(outer.left(), inner.bottom(), outer.width(), ring.width), color);
  painter.fillRect(QRectF(outer.left(), inner.top(), ring.width, inner.height()), color);
  painter.fillRect(QRectF(inner.right(), inner.top(), ring.width, inner.height()), color);
}

namespace {

// A control of the container whose focus the container marks.
bool MarkedByContainer(const QObject* child) {
  const auto* control = dynamic_cast<const TControl*>(child);
  return control != nullptr && !control->MarksOwnFocus();
}

}  // namespace

void PaintChildFocusRings(QWidget* container, QPainter& painter) {
  const QColor face = container->palette().color(container->backgroundRole());
  for (QObject* child : container->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || !widget->isVisible() || !MarkedByContainer(child) || !ShowsFocus(widget)) continue;
    PaintFocusRing(painter, QRectF(widget->geometry()), RingFor(widget), FocusColor(container->palette(), face));
  }
}

void UpdateFocusRing(QWidget* widget) {
  QWidget* container = widget->parentWidget();
  if (MarkedByContainer(widget) && container != nullptr) {
    container->update(RingBounds(QRectF(widget->geometry()), RingFor(widget)).toAlignedRect());
  } else {
    widget->update();
  }
}

}  // namespace forms
