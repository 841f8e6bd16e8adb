// The text box's set-up, its lines, its updates and its caret.
#include "forms/memo.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace forms {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  // Tab moves on to the next control instead of typing a tab into the box.
  setTabChangesFocus(true);
  // Text runs as close to the frame as in a classic edit box: boxes were sized for lines that just fit,
  // such as the solutions' separator in its narrow box.
  document()->setDocumentMargin(0.5);
}

void TMemo::Configure(const ControlDefinition& definition, const ScreenMetrics&) {
  const bool vertical = definition.scrollBars == ScrollBars::Vertical;
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(definition.wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  SetLines(definition.lines);
  SetSelStart(0);
}

Qt::FocusPolicy TMemo::FocusPolicy(const ControlDefinition&) const { return Qt::StrongFocus; }

QStringList TMemo::Lines() const {
  QStringList lines;
  const QTextDocument* text = document();
  if (text->isEmpty()) return lines;
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) lines.push_back(block.text());
  return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text.push_back(QString::fromStdString(line));
  setPlainText(text.join(QLatin1Char('\n')));
}

void TMemo::BeginUpdate() {
  if (updateDepth_++ == 0) pending_ = Lines();
}

void TMemo::EndUpdate() {
  if (updateDepth_ == 0 || --updateDepth_ > 0) return;
  Show(pending_);
  pending_.clear();
}

void TMemo::Clear() {
  if (updateDepth_ > 0) {
    pending_.clear();
  } else {
    clear();
  }
}

void TMemo::Add(const std::string& line) {
  const QString text = QString::fromStdString(line);
  if (updateDepth_ > 0) {
    pending_.push_back(text);
    return;
  }
  if (document()->isEmpty()) {
    setPlainText(text);
  } else {
    appendPlainText(text);
  }
  moveCursor(QTextCursor::End);
}

void TMemo::Show(const QStringList& lines) {
  setPlainText(lines.join(QLatin1Char('\n')));
  moveCursor(QTextCursor::End);
}

int TMemo::SelStart() const { return textCursor().selectionStart(); }

void TMemo::SetSelStart(int position) {
  QTextCursor cursor = textCursor();
  cursor.setPosition(qBound(0, position, document()->characterCount() - 1));
  setTextCursor(cursor);
}

void TMemo::ScrollCaret() {
  ensureCursorVisible();
  // At the first character the first line shows in full, not just the caret's own row.
  if (textCursor().position() == 0) verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

}  // namespace forms
