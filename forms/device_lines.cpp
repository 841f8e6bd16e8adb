// Painting whole device pixels, through the painter's own transform to the device and back.
#include "forms/device_lines.h"

#include <QPainter>
#include <QTransform>
#include <QWidget>

#include <cmath>
#include <optional>

#include "forms/control.h"

namespace forms {

screen::DeviceBox DevicePixelsOf(const QPainter& painter, const QRectF& rect) {
  const QRectF device = painter.deviceTransform().mapRect(rect);
  return screen::CoveredPixels(device.left(), device.top(), device.right(), device.bottom());
}

qreal DeviceRatioOf(const QPainter& painter) { return std::abs(painter.deviceTransform().m11()); }

void FillDevicePixels(QPainter& painter, const screen::DeviceBox& box, const QColor& color) {
  if (box.Width() <= 0 || box.Height() <= 0) return;
  // Mapped back, the box's edges stand on whole device pixels, and a fill without antialiasing covers exactly it.
  const QRectF device(box.left, box.top, box.Width(), box.Height());
  painter.fillRect(painter.deviceTransform().inverted().mapRect(device), color);
}

void PaintFrameLines(QPainter& painter, const QRectF& rect, const QColor& topLeft, const QColor& bottomRight) {
  const int width = screen::DeviceLineWidth(DeviceRatioOf(painter));
  auto [top, bottom, left, right] = screen::InnerBands(DevicePixelsOf(painter, rect), width);
  // As a raised panel is drawn: the right line runs up to the top, over the top line's end.
  right.top = top.top;
  FillDevicePixels(painter, top, topLeft);
  FillDevicePixels(painter, left, topLeft);
  FillDevicePixels(painter, bottom, bottomRight);
  FillDevicePixels(painter, right, bottomRight);
}

void PaintChildFrames(QWidget* container, QPainter& painter) {
  for (QObject* child : container->children()) {
    const auto* control = dynamic_cast<const TControl*>(child);
    auto* widget = qobject_cast<QWidget*>(child);
    if (control == nullptr || widget == nullptr || widget->isHidden()) continue;
    const std::optional<ControlFrame> frame = control->Frame();
    if (!frame) continue;
    const QRectF outer(widget->geometry());
    if (frame->field) {
      // The band is the field's, from the line inward to past the control's contents' edge: what the
      // control's children fill there, however they round their edges, covers it again.
      const screen::DeviceBox box = DevicePixelsOf(painter, outer);
      const screen::DeviceBox inside =
          DevicePixelsOf(painter, QRectF(widget->contentsRect().translated(widget->pos())));
      for (const screen::DeviceBox& side : {screen::DeviceBox{box.left, box.top, box.right, inside.top + 1},
                                            screen::DeviceBox{box.left, inside.bottom - 1, box.right, box.bottom},
                                            screen::DeviceBox{box.left, box.top, inside.left + 1, box.bottom},
                                            screen::DeviceBox{inside.right - 1, box.top, box.right, box.bottom}}) {
        FillDevicePixels(painter, side, *frame->field);
      }
    }
    PaintFrameLines(painter, outer, frame->topLeft, frame->bottomRight);
  }
}

}  // namespace forms
