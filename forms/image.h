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
  // Draws the picture again at its size in device pixels, so that it stays sharp; autoSize fits the control.
  void Scale(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) override;

 protected:
  void Configure(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void RenderScaled();

  picture::TJPEGImage picture_;
  QSize deviceSize_;  // what it is drawn at
  QImage scaled_;
};

}  // namespace forms
