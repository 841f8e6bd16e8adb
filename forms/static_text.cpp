// The static text's set-up, its click from mouse and keys, its focus frame, and its role: link or label.
#include "forms/static_text.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "forms/colors.h"
#include "forms/focus.h"

namespace forms {
namespace {

// A text that does something when clicked is a link the screen reader's own action follows; else a label.
class AccessibleStaticText : public QAccessibleWidget {
 public:
  explicit AccessibleStaticText(TStaticText* text) : QAccessibleWidget(text, QAccessible::StaticText) {
    addControllingSignal(QStringLiteral("clicked()"));
  }

  QAccessible::Role role() const override { return Text()->Clickable() ? QAccessible::Link : QAccessible::StaticText; }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Text()->text();
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override { return Text()->Clickable() ? QStringList{pressAction()} : QStringList{}; }
  QString localizedActionDescription(const QString& action) const override {
    return action == pressAction() ? QStringLiteral("Opens the link")
                                   : QAccessibleWidget::localizedActionDescription(action);
  }
  void doAction(const QString& action) override {
    TStaticText* text = Text();
    if (action == pressAction() && text->Clickable()) emit text->clicked();
  }
  // The keys that press it once it has the focus, as keyPressEvent takes them.
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action != pressAction() || !Text()->Clickable()) return {};
    return {QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText),
            QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
  }

 private:
  TStaticText* Text() const { return static_cast<TStaticText*>(widget()); }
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

bool TStaticText::Clickable() const { return isSignalConnected(QMetaMethod::fromSignal(&TStaticText::clicked)); }

QAccessibleInterface* TStaticText::CreateAccessible() { return new AccessibleStaticText(this); }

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
  QPalette colours = palette();
  if (ShowsFocus(this)) {
    // The text on the focus colour, a ring's width beyond it: a ring would have no room beside a line of text.
    const FocusRing ring = RingFor(this);
    const qreal out = ring.gap + ring.width;
    const QRectF text = QRectF(fontMetrics().boundingRect(area, int(alignment()), this->text()));
    const QPalette::ColorRole role = foregroundRole();
    const FocusedText focused = FocusedTextColors(colours, colours.color(QPalette::Window), colours.color(role));
    painter.fillRect(text.adjusted(-out, -out, out, out).intersected(QRectF(rect())), focused.behind);
    colours.setColor(role, focused.text);
  }
  style()->drawItemText(&painter, area, flags, colours, isEnabled(), text(), foregroundRole());
}

}  // namespace forms
