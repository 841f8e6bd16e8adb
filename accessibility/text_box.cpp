// The text box's text, caret, selection, lines and edits, read and made through QPlainTextEdit's public API.
#include "accessibility/text_box.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <utility>

namespace accessibility {

TextBox::TextBox(QPlainTextEdit* box, Bound bound)
    : QAccessibleWidget(box, QAccessible::EditableText), bound_(std::move(bound)) {}

QPlainTextEdit* TextBox::Box() const { return static_cast<QPlainTextEdit*>(widget()); }

void* TextBox::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextBox::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = Box()->isReadOnly();
  state.editable = !state.readOnly;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

QString TextBox::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return Box()->toPlainText();
  return QAccessibleWidget::text(kind);
}

void TextBox::setText(QAccessible::Text kind, const QString& text) {
  if (kind == QAccessible::Value) {
    replaceText(0, characterCount(), text);
  } else {
    QAccessibleWidget::setText(kind, text);
  }
}

int TextBox::characterCount() const { return Box()->document()->characterCount() - 1; }

int TextBox::Clamped(int offset) const { return qBound(0, offset, characterCount()); }

QTextCursor TextBox::Range(int start, int end) const {
  QTextCursor cursor(Box()->document());
  cursor.setPosition(Clamped(start));
  cursor.setPosition(end < 0 ? characterCount() : Clamped(end), QTextCursor::KeepAnchor);
  return cursor;
}

void TextBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const QTextCursor cursor = Box()->textCursor();
  const bool selected = selectionIndex == 0 && cursor.hasSelection();
  *startOffset = selected ? cursor.selectionStart() : 0;
  *endOffset = selected ? cursor.selectionEnd() : 0;
}

int TextBox::selectionCount() const { return Box()->textCursor().hasSelection() ? 1 : 0; }

void TextBox::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextBox::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  QTextCursor cursor = Box()->textCursor();
  cursor.clearSelection();
  Box()->setTextCursor(cursor);
}

void TextBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) Box()->setTextCursor(Range(startOffset, endOffset));
}

int TextBox::cursorPosition() const { return Box()->textCursor().position(); }

void TextBox::setCursorPosition(int position) { Box()->setTextCursor(Range(position, position)); }

QString TextBox::text(int startOffset, int endOffset) const {
  // The cursor's text separates lines with the paragraph separator; a screen reader reads line breaks.
  QString text = Range(startOffset, endOffset).selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

void TextBox::LineAt(int offset, int* start, int* end) const {
  const int length = characterCount();
  const QTextBlock block = Box()->document()->findBlock(Clamped(offset));
  int lineStart = block.position();
  int lineEnd = block.position() + block.length();
  // A block out of view may not be laid out yet: it has no lines of its own then, and counts as one.
  const QTextLayout* layout = block.layout();
  if (layout != nullptr && layout->lineCount() > 1) {
    const QTextLine line = layout->lineForTextPosition(Clamped(offset) - block.position());
    if (line.isValid()) {
      lineStart = block.position() + line.textStart();
      if (line.lineNumber() < layout->lineCount() - 1) lineEnd = lineStart + line.textLength();
    }
  }
  *start = lineStart;
  *end = qMin(lineEnd, length);
}

QString TextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                              int* endOffset) const {
  if (boundary != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
  }
  LineAt(offset, startOffset, endOffset);
  return text(*startOffset, *endOffset);
}

QString TextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                  int* endOffset) const {
  if (boundary != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
  }
  int start = 0, end = 0;
  LineAt(offset, &start, &end);
  if (start == 0) {
    *startOffset = *endOffset = 0;
    return {};
  }
  LineAt(start - 1, startOffset, endOffset);
  return text(*startOffset, *endOffset);
}

QString TextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                 int* endOffset) const {
  if (boundary != QAccessible::LineBoundary) {
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
  }
  int start = 0, end = 0;
  LineAt(offset, &start, &end);
  if (end >= characterCount()) {
    *startOffset = *endOffset = characterCount();
    return {};
  }
  LineAt(end, startOffset, endOffset);
  return text(*startOffset, *endOffset);
}

QRect TextBox::characterRect(int offset) const {
  QRect rect = Box()->cursorRect(Range(offset, offset));
  // The caret's rectangle is one line high and the caret's width; the character runs to the next caret.
  const QRect next = Box()->cursorRect(Range(offset + 1, offset + 1));
  const int width = offset < characterCount() && next.top() == rect.top() && next.left() > rect.left()
                        ? next.left() - rect.left()
                        : Box()->fontMetrics().averageCharWidth();
  rect.setWidth(width);
  return {Box()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

int TextBox::offsetAtPoint(const QPoint& point) const {
  const QPoint inside = Box()->viewport()->mapFromGlobal(point);
  if (!Box()->viewport()->rect().contains(inside)) return -1;
  return Box()->cursorForPosition(inside).position();
}

void TextBox::scrollToSubstring(int startIndex, int) {
  // Scrolled by its top line, so that the caret, and what a screen reader reads from it, stays put.
  if (Box()->viewport()->rect().contains(Box()->cursorRect(Range(startIndex, startIndex)))) return;
  Box()->verticalScrollBar()->setValue(Box()->document()->findBlock(Clamped(startIndex)).firstLineNumber());
}

QString TextBox::attributes(int, int* startOffset, int* endOffset) const {
  // Plain text: one run without attributes of its own.
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

void TextBox::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void TextBox::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void TextBox::replaceText(int startOffset, int endOffset, const QString& text) {
  if (Box()->isReadOnly()) return;
  QTextCursor range = Range(startOffset, endOffset);
  const QString fitted = bound_(text, range.selectionEnd() - range.selectionStart());
  // Like a paste with no room left: nothing at all changes, not even what would have been replaced.
  if (fitted.isEmpty() && !text.isEmpty()) return;
  range.insertText(fitted);
}

}  // namespace accessibility
