// The push button: a caption, the keyboard's focus, and a click from the mouse, Space or Enter.
#pragma once

#include <QPushButton>

#include "forms/control.h"

namespace forms {

class TButton : public QPushButton, public TControl {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent);

  QWidget* Widget() override { return this; }

 protected:
  void Configure(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) override;
  Qt::FocusPolicy FocusPolicy(const ControlDefinition& definition) const override;
  // The caption is no wider than the part of the button the style draws it in.
  bool TextFits(const ControlDefinition& definition, const QFont& font) const override;
  // A focused button answers Enter as well as Space, as buttons on other desktops do.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms
