// The static text's set-up, its click from mouse and keys, its focus frame and its link role.
#include "forms/static_text.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace forms {
namespace {

// The clickable text is a link that can be followed with the screen reader's own action.
class AccessibleLink : public QAccessibleWidget {
 public:
  explicit AccessibleLink(TStaticText* text) : QAccessibleWidget(text, QAccessible::Link) {
    addControllingSignal(QStringLiteral("clicked()"));
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<const TStaticText*>(widget())->text();
    }
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QString localizedActionDescription(const QString& action) const override {
    return action == pressAction() ? QStringLiteral("Opens the link")
                                   : QAccessibleWidget::localizedActionDescription(action);
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) emit static_cast<TStaticText*>(widget())->clicked();
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    return action == pressAction() ? QStringList{QStringLiteral("Return"), QStringLiteral("Space")} : QStringList{};
  }
};

}  // namespace

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TStaticText::Configure(const ControlDefinition& definition, const screen::ScreenMetrics&) {
  setText(QString::fromStdString(definition.caption));
  setWordWrap(definition.wordWrap);
  setAlignment((definition.alignment == TextAlignment::Center ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

Qt::FocusPolicy TStaticText::FocusPolicy(const ControlDefinition& definition) const {
  // Only a text with a place in the tab order takes the focus, and only from the keyboard.
  return definition.tabOrder ? Qt::TabFocus : Qt::NoFocus;
}

bool TStaticText::TextFits(const ControlDefinition& definition, const QFont& font) const {
  if (definition.wordWrap) return true;
  return QFontMetrics(font, this).horizontalAdvance(QString::fromStdString(definition.caption)) <=
         contentsRect().width();
}

bool TStaticText::ConnectClick(QObject* context, const std::function<void()>& handler) {
  connect(this, &TStaticText::clicked, context, handler);
  return true;
}

QAccessibleInterface* TStaticText::CreateAccessible() { return new AccessibleLink(this); }

void TStaticText::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void TStaticText::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit clicked();
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
  if (IsActivationKey(event, true)) {
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(event);
}

QRect TStaticText::TextArea() const {
  // Wider than the control where the text is: a centred text is then cut evenly on both sides, where
  // the label would start it at the left edge and cut only its end.
  const QRect area = contentsRect();
  const int overflow = fontMetrics().horizontalAdvance(text()) - area.width();
  if (overflow <= 0 || !(alignment() & Qt::AlignHCenter)) return area;
  return area.adjusted(-(overflow + 1) / 2, 0, overflow - (overflow + 1) / 2, 0);
}

void TStaticText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = TextArea();
  const auto flags = static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment()));
  style()->drawItemText(&painter, area, flags, palette(), isEnabled(), text(), foregroundRole());
  if (!hasFocus()) return;
  // Keyboard users see where the focus is: a focus frame around the text itself.
  QStyleOptionFocusRect option;
  option.initFrom(this);
  const QRect text = fontMetrics().boundingRect(area, int(alignment()), this->text());
  option.rect = text.adjusted(-3, 0, 3, 0).intersected(rect().adjusted(0, 0, -1, -1));
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

}  // namespace forms
