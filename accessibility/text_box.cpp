// The text box's text, caret, selection, lines and edits, read and made through QPlainTextEdit's public API.
#include "accessibility/text_box.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace accessibility {

TextBox::TextBox(QPlainTextEdit* box, Bound bound, std::function<bool()> standing)
    : QAccessibleWidget(box, QAccessible::EditableText),
      box_(box),
      bound_(std::move(bound)),
      standing_(std::move(standing)) {
  edits_ = QObject::connect(box->document(), &QTextDocument::contentsChange, box, [this] { length_ = -1; });
}

TextBox::~TextBox() { QObject::disconnect(edits_); }

QPlainTextEdit* TextBox::Box() const { return box_; }

void* TextBox::interface_cast(QAccessible::InterfaceType type) {
  // Qt's own report of an edit, with spaces for the text it removed, finds no text here to report on: the
  // program has reported the edit already.
  const bool standing = standing_ && standing_();
  if (standing && (type == QAccessible::TextInterface || type == QAccessible::EditableTextInterface)) return nullptr;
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

int TextBox::characterCount() const {
  if (length_ < 0) length_ = Box()->document()->characterCount() - 1;
  return length_;
}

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

namespace {

// The pieces of a text at one kind of boundary, as AT-SPI counts them for its "start" boundaries: each piece
// runs from where one begins to where the next begins, so that the pieces cover the text without a gap and
// nothing is read twice. `starts` is in order and opens with 0.
struct Pieces {
  std::vector<int> starts;
  int length = 0;

  // The piece that holds `offset` (at the end of the text, the last one).
  int IndexAt(int offset) const {
    return int(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
  }
  int Start(int index) const { return starts[size_t(index)]; }
  int End(int index) const { return size_t(index) + 1 < starts.size() ? starts[size_t(index) + 1] : length; }
};

// Where each word begins, by Unicode's word segmentation: a piece runs from a word to the next one, with
// the spaces and punctuation after it, and never begins between two words.
Pieces Words(const QString& text) {
  Pieces pieces{{0}, int(text.size())};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  for (int at = int(finder.toNextBoundary()); at >= 0 && at < text.size(); at = int(finder.toNextBoundary())) {
    if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) pieces.starts.push_back(at);
  }
  return pieces;
}

// Whether a line break inside a paragraph only wraps a sentence that goes on: the box's own lines are
// broken by hand, and the line after one that wraps begins in the middle of its sentence, with a small
// letter, a digit or an opening bracket or quote.
bool GoesOn(QChar next) {
  return next.isLower() || next.isDigit() || next.category() == QChar::Punctuation_Open ||
         next.category() == QChar::Punctuation_InitialQuote;
}

// Where each sentence begins, by Unicode's sentence segmentation, with the line breaks that only wrap a
// sentence read as spaces. A stretch without a word in it, such as an empty line, belongs to the sentence
// before it.
Pieces Sentences(const QString& text) {
  QString joined = text;
  for (qsizetype at = 0; at + 1 < joined.size(); ++at) {
    if (joined.at(at) == QLatin1Char('\n') && joined.at(at + 1) != QLatin1Char('\n') && GoesOn(joined.at(at + 1))) {
      joined[at] = QLatin1Char(' ');
    }
  }
  const Pieces words = Words(text);
  Pieces pieces{{0}, int(text.size())};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, joined);
  int from = 0;
  for (int at = int(finder.toNextBoundary()); at >= 0; at = int(finder.toNextBoundary())) {
    // A word begins in [from, at): the sentence there is one of its own.
    const int word = words.Start(words.IndexAt(at - 1));
    if (from > 0 && word >= from) pieces.starts.push_back(from);
    from = at;
  }
  return pieces;
}

// Where each character a person sees begins: a letter with its accents, a pair of surrogates.
Pieces Characters(const QString& text) {
  Pieces pieces{{0}, int(text.size())};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  for (int at = int(finder.toNextBoundary()); at >= 0 && at < text.size(); at = int(finder.toNextBoundary())) {
    pieces.starts.push_back(at);
  }
  return pieces;
}

// Where each paragraph begins: after each line break.
Pieces Paragraphs(const QString& text) {
  Pieces pieces{{0}, int(text.size())};
  for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0 && at + 1 < text.size();
       at = text.indexOf(QLatin1Char('\n'), at + 1)) {
    pieces.starts.push_back(int(at + 1));
  }
  return pieces;
}

Pieces PiecesOf(const QString& text, QAccessible::TextBoundaryType boundary) {
  switch (boundary) {
    case QAccessible::CharBoundary:
      return Characters(text);
    case QAccessible::WordBoundary:
      return Words(text);
    case QAccessible::SentenceBoundary:
      return Sentences(text);
    case QAccessible::ParagraphBoundary:
      return Paragraphs(text);
    case QAccessible::LineBoundary:  // laid out by the box, not read from the text
    case QAccessible::NoBoundary:
      break;
  }
  return {{0}, int(text.size())};
}

}  // namespace

QString TextBox::Piece(int offset, QAccessible::TextBoundaryType boundary, int step, int* startOffset,
                       int* endOffset) const {
  const int length = characterCount();
  // -1 stands for the end of the text, as in Qt's own views; any other offset outside it has no text.
  if (offset == -1) offset = length;
  *startOffset = *endOffset = -1;
  if (offset < 0 || offset > length) return {};
  int start = 0, end = 0;
  if (boundary == QAccessible::LineBoundary) {
    LineAt(offset, &start, &end);
    if (step < 0) {
      if (start == 0) {
        *startOffset = *endOffset = 0;
        return {};
      }
      LineAt(start - 1, &start, &end);
    } else if (step > 0) {
      if (end >= length) {
        *startOffset = *endOffset = length;
        return {};
      }
      LineAt(end, &start, &end);
    }
  } else {
    const QString whole = text(0, length);
    const Pieces pieces = PiecesOf(whole, boundary);
    int index = pieces.IndexAt(offset);
    // The end of the text is after its last character, which holds no character of its own.
    if (boundary == QAccessible::CharBoundary && offset == length) index = int(pieces.starts.size());
    index += step;
    if (index < 0) {
      *startOffset = *endOffset = 0;
      return {};
    }
    if (size_t(index) >= pieces.starts.size() || length == 0) {
      *startOffset = *endOffset = length;
      return {};
    }
    start = pieces.Start(index);
    end = pieces.End(index);
  }
  *startOffset = start;
  *endOffset = end;
  return text(start, end);
}

QString TextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                              int* endOffset) const {
  return Piece(offset, boundary, 0, startOffset, endOffset);
}

QString TextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                  int* endOffset) const {
  return Piece(offset, boundary, -1, startOffset, endOffset);
}

QString TextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                 int* endOffset) const {
  return Piece(offset, boundary, 1, startOffset, endOffset);
}

bool TextBox::EndsLine(int offset) const {
  const QTextBlock block = Box()->document()->findBlock(offset);
  return offset == block.position() + block.length() - 1;
}

QRect TextBox::LocalCharacterRect(int offset) const {
  const int length = characterCount();
  // Outside the text there is no character and no place, and the answer costs nothing however many are
  // asked for: a screen reader's bridge asks for every offset of a range it is given, up to 2^31.
  if (offset < 0 || offset > length) return {};
  QRect rect = Box()->cursorRect(Range(offset, offset));
  // The caret's rectangle is one line high and the caret's width; a character runs from the caret before it
  // to the caret after it. A line break, and the end of the text, have no width at all.
  int width = 0;
  if (offset < length && !EndsLine(offset)) {
    const QRect next = Box()->cursorRect(Range(offset + 1, offset + 1));
    if (next.top() == rect.top() && next.left() > rect.left()) {
      width = next.left() - rect.left();
    } else {
      // The last character of a line that wraps, most often a space, whose caret after it is on the next
      // line: as wide as it is, within the box.
      const QChar c = Box()->document()->characterAt(offset);
      width = qMax(0, qMin(Box()->fontMetrics().horizontalAdvance(c), Box()->viewport()->width() - rect.left()));
    }
  }
  rect.setWidth(width);
  return rect;
}

QRect TextBox::characterRect(int offset) const {
  const QRect rect = LocalCharacterRect(offset);
  if (rect.isNull()) return {};
  return {Box()->viewport()->mapToGlobal(rect.topLeft()), rect.size()};
}

int TextBox::offsetAtPoint(const QPoint& point) const {
  const QPoint inside = Box()->viewport()->mapFromGlobal(point);
  if (!Box()->viewport()->rect().contains(inside)) return -1;
  // The box finds the caret position nearest the point, which is after a character whose right half holds
  // it: the character at the point is the one whose rectangle holds it.
  const int caret = Box()->cursorForPosition(inside).position();
  if (caret > 0 && LocalCharacterRect(caret - 1).contains(inside)) return caret - 1;
  return caret;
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
