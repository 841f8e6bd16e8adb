// The push button's set-up, its click and its keys.
#include "forms/button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionButton>

namespace forms {

// With auto-default off, Qt's own key handling leaves Enter alone, so keyPressEvent has to turn it
// into a click.
TButton::TButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

void TButton::Configure(const ControlDefinition& definition, const screen::ScreenMetrics&) {
  setText(QString::fromStdString(definition.caption));
}

Qt::FocusPolicy TButton::FocusPolicy(const ControlDefinition&) const { return Qt::StrongFocus; }

bool TButton::TextFits(const ControlDefinition& definition, const QFont& font) const {
  QStyleOptionButton option;
  initStyleOption(&option);
  // The width comes from the button's current geometry, so Scale must run before FitFont tries
  // sizes here; `font` is only a candidate, not yet the widget's.
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  return QFontMetrics(font, this).horizontalAdvance(QString::fromStdString(definition.caption)) <= contents.width();
}

void TButton::keyPressEvent(QKeyEvent* event) {
  // Space is passed as false and goes on to Qt, which presses the button on key down and clicks on
  // release.
  if (IsActivationKey(event, false)) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace forms
