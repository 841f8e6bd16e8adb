// The panel: a raised frame that holds other controls, lays out its aligned ones, and is a panel to screen readers.
#pragma once

#include <QFrame>

#include "forms/control.h"

namespace forms {

class TPanel : public QFrame, public TControl {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent);

  QWidget* Widget() override { return this; }
  QAccessibleInterface* CreateAccessible() override;
  std::optional<ControlFrame> Frame() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace forms
