// The panel: a raised frame that holds other controls and lays out its aligned ones.
#pragma once

#include <QFrame>

#include "forms/control.h"

namespace forms {

class TPanel : public QFrame, public TControl {
  Q_OBJECT

 public:
  explicit TPanel(QWidget* parent);

  QWidget* Widget() override { return this; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace forms
