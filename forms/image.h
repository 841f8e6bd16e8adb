// The picture control: shows its JPEG scaled to the screen, and is a graphic to screen readers.
#pragma once

#include <QImage>
#include <QWidget>

#include "forms/control.h"
#include "picture/picture.h"

namespace forms {

class TImage : public QWidget, public TControl {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent);

  QWidget* Widget() override { return this; }
  QAccessibleInterface* CreateAccessible() override;
  // Draws the picture again at the new size, as well.
  void Scale(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) override;

  // Shows the picture smoothly scaled to `displaySize` widget pixels, becoming that size with autoSize.
  // It is drawn at the screen's device pixels, so it stays sharp where widget pixels are scaled.
  void ShowPicture(const picture::TJPEGImage& picture, QSize displaySize, bool autoSize);

 protected:
  void Configure(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void RenderScaled();

  picture::TJPEGImage picture_;
  QSize displaySize_;
  QImage scaled_;
};

}  // namespace forms
