// The picture control: loading its picture, drawing it at the screen's device pixels.
#include "forms/image.h"

#include <QAccessibleWidget>
#include <QPainter>

#include <cmath>

namespace forms {
namespace {

// The picture is a graphic to a screen reader, not an empty pane.
class AccessibleImage : public QAccessibleWidget {
 public:
  explicit AccessibleImage(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
};

}  // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {}

QAccessibleInterface* TImage::CreateAccessible() { return new AccessibleImage(this); }

void TImage::Configure(const ControlDefinition& definition, const screen::ScreenMetrics&) {
  picture_ = picture::TJPEGImage();
  if (!definition.picture.empty()) picture_.LoadFromResource(QString::fromStdString(definition.picture));
}

void TImage::Scale(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) {
  TControl::Scale(definition, metrics);
  // Scaled straight to device pixels: by way of whole widget pixels a fractional ratio would round it otherwise.
  const bool own = definition.autoSize && !picture_.Empty();
  const int width = own ? picture_.Width() : definition.width;
  const int height = own ? picture_.Height() : definition.height;
  const QSize device(metrics.DeviceSize(width), metrics.DeviceSize(height));
  // Sized to itself, the control holds every device pixel of the picture: whole widget pixels rounded up.
  const auto holding = [&](int pixels) { return static_cast<int>(std::ceil(pixels / metrics.pixelRatio - 1e-9)); };
  deviceSize_ = device;
  if (definition.autoSize) resize(holding(device.width()), holding(device.height()));
  RenderScaled();
  update();
}

void TImage::RenderScaled() {
  const qreal ratio = devicePixelRatioF();
  scaled_ = picture_.Drawn(deviceSize_);
  if (!scaled_.isNull()) scaled_.setDevicePixelRatio(ratio);
}

void TImage::paintEvent(QPaintEvent*) {
  if (scaled_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), scaled_);
}

}  // namespace forms
