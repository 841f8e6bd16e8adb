// The panel's bevel and its children's alignment on every resize.
#include "forms/panel.h"

namespace forms {

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
}

void TPanel::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  AlignControls(this);
}

}  // namespace forms
