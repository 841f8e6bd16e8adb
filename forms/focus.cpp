// Where the focus ring goes, how wide it is, and its painting.
#include "forms/focus.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "forms/colors.h"
#include "forms/control.h"
#include "forms/device_lines.h"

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
  // Four filled bands of whole device pixels, not a pen on a pixel's edge, so that at a fractional pixel
  // ratio each side is as wide and as far off as the others.
  const qreal ratio = DeviceRatioOf(painter);
  const int gap = qRound(ring.gap * ratio);
  const int width = qRound(ring.width * ratio);
  for (const screen::DeviceBox& band : screen::RingBands(DevicePixelsOf(painter, marked), gap, width)) {
    FillDevicePixels(painter, band, color);
  }
}

namespace {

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
    // A device pixel more on every side, where the ring's bands are taken to whole device pixels.
    container->update(RingBounds(QRectF(widget->geometry()), RingFor(widget)).toAlignedRect().adjusted(-1, -1, 1, 1));
  } else {
    widget->update();
  }
}

}  // namespace forms
