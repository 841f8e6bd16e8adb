// The static text: a label that can be clicked, reached with Tab, and, where clicked, a link to screen readers.
#pragma once

#include <QLabel>

#include "forms/control.h"

namespace forms {

class TStaticText : public QLabel, public TControl {
  Q_OBJECT

 public:
  explicit TStaticText(QWidget* parent);

  QWidget* Widget() override { return this; }
  // Whether anything is connected to its clicks: only then does a click do anything.
  bool Clickable() const;
  QAccessibleInterface* CreateAccessible() override;
  // It marks its own focus behind its text: a text can run along the window's edge.
  bool MarksOwnFocus() const override { return true; }

 signals:
  // A press and release of the left button inside the control, or Return, Enter or Space while focused.
  void clicked();

 protected:
  void Configure(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) override;
  Qt::FocusPolicy FocusPolicy(const ControlDefinition& definition) const override;
  // A text that does not wrap is no wider than the control.
  bool TextFits(const ControlDefinition& definition, const QFont& font) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextArea() const;

  bool pressed_ = false;
};

}  // namespace forms
