// The text box: its set-up, its lines, its input held to the limit, and its word keys.
#include "forms/memo.h"

#include <QFontMetricsF>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>

#include "accessibility/text_box.h"
#include "accessibility/text_changes.h"
#include "forms/colors.h"

namespace forms {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // First of all, as it gives the box its document.
  changes_ = new accessibility::TextChanges(this);
  setTabChangesFocus(true);
  // Text runs as close to the frame as in a classic edit box: boxes were sized for lines that just fit,
  // such as the solutions' separator in its narrow box.
  document()->setDocumentMargin(0.5);
}

void TMemo::Configure(const ControlDefinition& definition, const screen::ScreenMetrics&) {
  const bool vertical = definition.scrollBars == ScrollBars::Vertical;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(definition.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  SetLines(definition.lines);
}

Qt::FocusPolicy TMemo::FocusPolicy(const ControlDefinition&) const { return Qt::StrongFocus; }

qreal TMemo::TextWidth() const { return maximumViewportSize().width() - 2 * document()->documentMargin(); }

bool TMemo::TextFits(const ControlDefinition& definition, const QFont& font) const {
  const qreal width = TextWidth();
  const QFontMetricsF metrics(font, viewport());
  QHash<QChar, qreal> advances;  // each character's own width, measured once
  for (const auto* lines : {&definition.lines, &definition.laterLines}) {
    for (const std::string& line : *lines) {
      const QString text = QString::fromStdString(line);
      // A line whose characters' own widths leave a tenth of the box free fits whatever kerning does to
      // it, which moves a line by hundredths; only the others are laid out, which costs far more.
      qreal natural = 0;
      for (const QChar c : text) {
        if (c.isSurrogate()) {
          natural = width;
          break;
        }
        auto advance = advances.constFind(c);
        if (advance == advances.constEnd()) advance = advances.insert(c, metrics.horizontalAdvance(c));
        natural += *advance;
      }
      if (natural <= 0.9 * width) continue;
      // Laid out as the box lays out its own: its text option, its width, its viewport's resolution.
      QTextLayout layout(text, font, viewport());
      layout.setTextOption(document()->defaultTextOption());
      layout.beginLayout();
      int rows = 0;
      for (QTextLine row = layout.createLine(); row.isValid() && rows < 2; row = layout.createLine()) {
        row.setLineWidth(width);
        ++rows;
      }
      layout.endLayout();
      if (rows > 1) return false;
    }
  }
  return true;
}

QStringList TMemo::Lines() const {
  QStringList lines;
  if (document()->isEmpty()) return lines;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) lines.push_back(block.text());
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text.push_back(QString::fromStdString(line));
  setPlainText(text.join(QLatin1Char('\n')));
}

QString TMemo::Fitted(const QString& text) const {
  const QTextCursor cursor = textCursor();
  return Fitted(text, cursor.selectionEnd() - cursor.selectionStart());
}

QString TMemo::Fitted(const QString& text, int replaced) const {
  const int kept = document()->characterCount() - 1 - replaced;
  qsizetype room = qBound(0, kMaxLength - kept, int(text.size()));
  // Never half a character: a surrogate pair stays whole or goes.
  if (room > 0 && room < text.size() && text.at(room - 1).isHighSurrogate()) --room;
  return text.left(room);
}

bool TMemo::event(QEvent* event) {
  // The container paints the frame (Frame): the style's line can be as faint as the face (Fusion's is under
  // 2:1), and at a fractional pixel ratio it is a device pixel wider on some sides than on others.
  if (event->type() == QEvent::Paint && frameShape() != QFrame::NoFrame) return true;
  return QPlainTextEdit::event(event);
}

std::optional<ControlFrame> TMemo::Frame() const {
  if (frameShape() == QFrame::NoFrame) return std::nullopt;
  const QColor line = FrameColor(palette(), palette().color(QPalette::Window), palette().color(QPalette::Base));
  return ControlFrame{line, line, palette().color(QPalette::Base)};
}

QAccessibleInterface* TMemo::CreateAccessible() {
  return new accessibility::TextBox(
      this, [this](const QString& text, int replaced) { return Fitted(text, replaced); },
      [this] { return changes_ != nullptr && changes_->Standing(); });
}

// Pasted, dropped and middle-clicked text is fitted to the room left and inserted as plain text: Qt's own
// insertion, which crashes on some releases, is never reached (QtInsertion in tests/forms/memo_test.cpp).
void TMemo::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  const QString text = Fitted(source->text());
  if (!text.isEmpty()) insertPlainText(text);
}

int TMemo::WordEdge(int position, bool forward) const {
  const QString text = toPlainText();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  finder.setPosition(position);
  const auto edge = forward ? QTextBoundaryFinder::EndOfItem : QTextBoundaryFinder::StartOfItem;
  for (qsizetype at = forward ? finder.toNextBoundary() : finder.toPreviousBoundary(); at >= 0;
       at = forward ? finder.toNextBoundary() : finder.toPreviousBoundary()) {
    if (finder.boundaryReasons() & edge) return int(at);
  }
  return forward ? int(text.size()) : 0;
}

int TMemo::WordStop(const QTextCursor& cursor, bool rightward) const {
  // Left and Right run backward and forward through a left-to-right paragraph's text and the other way
  // through a right-to-left one's, as the paragraph is drawn: the word keys follow them.
  const bool forward = rightward == (cursor.block().textDirection() != Qt::RightToLeft);
  return WordEdge(cursor.position(), forward);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Right goes to the end of the next word and Ctrl+Left to the start of the one before, by Unicode's
  // words, as GTK's boxes do, so that a screen reader says each word passed (Qt's splits "We'll").
  const bool right = event->matches(QKeySequence::MoveToNextWord) || event->matches(QKeySequence::SelectNextWord);
  const bool left =
      event->matches(QKeySequence::MoveToPreviousWord) || event->matches(QKeySequence::SelectPreviousWord);
  if (right || left) {
    QTextCursor cursor = textCursor();
    const bool select =
        event->matches(QKeySequence::SelectNextWord) || event->matches(QKeySequence::SelectPreviousWord);
    cursor.setPosition(WordStop(cursor, right), select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return;
  }
  // Ctrl+BackSpace and Ctrl+Delete remove the word the caret would pass over going back or on by word, or
  // what is selected: one edit, undone in one step, and told to a screen reader with what it removed.
  const bool back = event->matches(QKeySequence::DeleteStartOfWord);
  const bool on = event->matches(QKeySequence::DeleteEndOfWord);
  if ((back || on) && !isReadOnly()) {
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection()) cursor.setPosition(WordEdge(cursor.position(), on), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    ensureCursorVisible();
    event->accept();
    return;
  }
  // A key that types text (Enter types a line break) types no more than there is room for.
  const QString typed = event->text();
  const bool types = !typed.isEmpty() && (typed.at(0).isPrint() || typed == QLatin1String("\r")) &&
                     !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (types) {
    const QString fitted = Fitted(typed);
    if (fitted.isEmpty()) {
      event->accept();
      return;
    }
    if (fitted.size() < typed.size()) {
      QKeyEvent cut(event->type(), event->key(), event->modifiers(), fitted, event->isAutoRepeat(),
                    ushort(event->count()));
      QPlainTextEdit::keyPressEvent(&cut);
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TMemo::inputMethodEvent(QInputMethodEvent* event) {
  const QString fitted = Fitted(event->commitString());
  if (fitted.size() == event->commitString().size()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&cut);
}

}  // namespace forms
