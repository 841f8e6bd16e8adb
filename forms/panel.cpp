// The panel's bevel, its children's alignment on every resize, and its role.
#include "forms/panel.h"

#include <QAccessibleWidget>
#include <QPainter>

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

void TPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  PaintChildFocusRings(this, painter);
}

}  // namespace forms
