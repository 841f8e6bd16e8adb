// The picture control: loading its picture, drawing it at the screen's device pixels.
#include "forms/image.h"

#include <QAccessibleWidget>
#include <QPainter>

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
  // Scaled like every other size, so that the picture keeps clear of its neighbours at any resolution.
  const QSize size = definition.autoSize && !picture_.Empty()
                         ? QSize(metrics.Size(picture_.Width()), metrics.Size(picture_.Height()))
                         : QSize(metrics.Size(definition.width), metrics.Size(definition.height));
  ShowPicture(picture_, size, definition.autoSize);
}

void TImage::ShowPicture(const picture::TJPEGImage& picture, QSize displaySize, bool autoSize) {
  picture_ = picture;
  displaySize_ = displaySize;
  if (autoSize) resize(displaySize);
  RenderScaled();
  update();
}

void TImage::RenderScaled() {
  const qreal ratio = devicePixelRatioF();
  scaled_ = picture_.Drawn((QSizeF(displaySize_) * ratio).toSize());
  if (!scaled_.isNull()) scaled_.setDevicePixelRatio(ratio);
}

void TImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The screen may have changed its pixel ratio since the picture was last drawn.
  if (!scaled_.isNull() && !qFuzzyCompare(scaled_.devicePixelRatio(), devicePixelRatioF())) RenderScaled();
}

void TImage::paintEvent(QPaintEvent*) {
  if (scaled_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), scaled_);
}

}  // namespace forms
