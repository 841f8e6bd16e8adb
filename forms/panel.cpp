// The panel's bevel, its children's alignment on every resize, and its role.
#include "forms/panel.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "forms/device_lines.h"
#include "forms/focus.h"

namespace forms {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

QAccessibleInterface* TPanel::CreateAccessible() {
  // Qt calls any QFrame a frame, the role of a top-level window: screen readers would take the panel for
  // a window of its own inside the window, and name it without saying what it is.
  return new QAccessibleWidget(this, QAccessible::Pane);
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  AlignControls(this);
}

std::optional<ControlFrame> TPanel::Frame() const {
  return ControlFrame{palette().color(QPalette::Light), palette().color(QPalette::Dark), std::nullopt};
}

void TPanel::paintEvent(QPaintEvent*) {
  // The style's bevel is not drawn: its lines of one widget pixel come out one device pixel wider on some
  // sides than on others at a fractional pixel ratio. The form paints it (Frame).
  QPainter painter(this);
  PaintChildFrames(this, painter);
  PaintChildFocusRings(this, painter);
}

}  // namespace forms
