// The text box's text, caret, selection, lines and edits, read and made through QPlainTextEdit's public API.
#include "accessibility/text_box.h"

#include <QAbstractTextDocumentLayout>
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
namespace {

// Whether a character draws nothing of its own: a format character (joiners, direction marks, the zero-width
// space) or a control other than the tab. The soft hyphen draws a hyphen where a line breaks at it.
bool DrawsNothing(QChar c) {
  return (c.category() == QChar::Other_Format && c != QChar::SoftHyphen) ||
         (c.category() == QChar::Other_Control && c != QLatin1Char('\t'));
}

}  // namespace

// The box's own caret costs time in proportion to its paragraph on every call, and a screen reader's bridge
// asks for every character of a range: a long paragraph took seconds. So the paragraph is laid out once more,
// on the box's own lines with its direction written out, and each caret is read from that copy once.
struct TextBox::Places {
  // The block, its text and the box's lines of it that the places were worked out for.
  int block = -1;
  int revision = -1;
  const QTextLayout* boxLayout = nullptr;
  int lines = 0;
  QFont font;
  // Where the block stood in the viewport: its first line, the scrolling, the viewport's size.
  bool placed = false;
  int firstLine = -1;
  QPoint scroll;
  QSize viewport;

  int position = 0;  // the block's first offset in the text
  int length = 0;    // its text's, without the line break that ends it
  // Where the layout's origin stands in the viewport, in whole pixels as the box puts its carets.
  QPoint origin;
  // None where the copy could not be made to agree with the box: the box's own carets are asked then.
  std::unique_ptr<QTextLayout> copy;
  std::vector<int> lineStarts;  // each line's first offset in the block
  std::vector<int> starts;      // where each character a person sees begins, in the block
  std::vector<int> drawing;     // how many characters before each offset draw something
  std::vector<qreal> carets;    // each caret's x in the layout, once its line is worked out
  std::vector<bool> worked;     // by line

  int LineOf(int inBlock) const {
    return int(std::upper_bound(lineStarts.begin(), lineStarts.end(), inBlock) - lineStarts.begin()) - 1;
  }
  // The caret before the character at `inBlock`, on its own line.
  qreal Caret(int inBlock) {
    const int line = LineOf(inBlock);
    if (!worked[size_t(line)]) WorkOut(line);
    return carets[size_t(inBlock)];
  }
  // The same in the viewport, one line high, as the box's own caret there.
  QRect CaretRect(int inBlock) {
    const QTextLine row = copy->lineAt(LineOf(inBlock));
    return {origin.x() + qRound(Caret(inBlock)), origin.y() + qRound(row.y()), 1, qRound(row.height())};
  }

  void WorkOut(int line) {
    worked[size_t(line)] = true;
    const QTextLine row = copy->lineAt(line);
    const int first = lineStarts[size_t(line)];
    const bool last = line + 1 == int(lineStarts.size());
    const int end = last ? length : lineStarts[size_t(line) + 1];
    // The places a caret can stand in the line, and the line's end: within a character a person sees, the
    // caret stands where that character ends.
    std::vector<int> at(std::lower_bound(starts.begin(), starts.end(), first),
                        std::lower_bound(starts.begin(), starts.end(), end));
    if (at.empty() || at.front() != first) at.insert(at.begin(), first);
    at.push_back(end);
    std::vector<qreal> x(at.size());
    const auto caret = [&](size_t i) {
      int moved = at[i];
      x[i] = row.cursorToX(&moved);
    };
    // Each caret costs time in proportion to the line: between two carets in one place with nothing drawn
    // between them (a run of zero-width spaces) every caret stands there too; elsewhere the stretch is halved.
    caret(0);
    caret(at.size() - 1);
    std::vector<std::pair<size_t, size_t>> stretches{{0, at.size() - 1}};
    while (!stretches.empty()) {
      const auto [from, to] = stretches.back();
      stretches.pop_back();
      if (to - from < 2) continue;
      if (x[from] == x[to] && drawing[size_t(at[to])] == drawing[size_t(at[from])]) {
        for (size_t i = from + 1; i < to; ++i) x[i] = x[from];
        continue;
      }
      const size_t middle = (from + to) / 2;
      caret(middle);
      stretches.emplace_back(from, middle);
      stretches.emplace_back(middle, to);
    }
    // The caret at each offset, up to the line's end, which belongs to the next line but on the last.
    const int stop = last ? end : end - 1;
    for (size_t i = 0, offset = size_t(first); i < at.size(); ++i) {
      for (; offset <= size_t(qMin(at[i], stop)); ++offset) carets[offset] = x[i];
    }
  }
};

TextBox::TextBox(QPlainTextEdit* box, Bound bound, std::function<bool()> standing)
    : QAccessibleWidget(box, QAccessible::EditableText),
      box_(box),
      bound_(std::move(bound)),
      standing_(std::move(standing)) {
  edits_ = QObject::connect(box->document(), &QTextDocument::contentsChange, box, [this](int position) {
    length_ = -1;
    // The places stand no longer, and the block no longer where it stood where the edit comes before it.
    if (places_ != nullptr) {
      places_->revision = -1;
      if (position < places_->position) places_->placed = false;
    }
  });
}

TextBox::~TextBox() { QObject::disconnect(edits_); }

QPlainTextEdit* TextBox::Box() const { return box_; }

void* TextBox::interface_cast(QAccessible::InterfaceType type) {
  // Qt's own report of an edit finds no text here: the program has reported the edit already (TextChanges).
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

// The pieces of a text at one kind of boundary, as AT-SPI counts its "start" boundaries: each from where one
// begins to where the next does, covering the text with no gap. `starts` is in order and opens with 0.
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

// Where each word begins, by Unicode's word segmentation: a piece is a word and the spaces and marks after it.
Pieces Words(const QString& text) {
  Pieces pieces{{0}, int(text.size())};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
  for (int at = int(finder.toNextBoundary()); at >= 0 && at < text.size(); at = int(finder.toNextBoundary())) {
    if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) pieces.starts.push_back(at);
  }
  return pieces;
}

// Whether a line break, in the box's lines broken by hand, only wraps a sentence that goes on: the next line
// begins with a small letter, a digit or an opening bracket or quote.
bool GoesOn(QChar next) {
  return next.isLower() || next.isDigit() || next.category() == QChar::Punctuation_Open ||
         next.category() == QChar::Punctuation_InitialQuote;
}

// Where each sentence begins, by Unicode's sentence segmentation, line breaks that only wrap read as spaces;
// a stretch without a word, such as an empty line, belongs to the sentence before it.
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

TextBox::Places* TextBox::PlacesAt(int offset) const {
  const QTextBlock block = Box()->document()->findBlock(offset);
  const QTextLayout* layout = block.layout();
  Places* places = places_.get();
  // The copy stands while the block, its text and the box's lines of it do; the line that holds the offset
  // must also stand where the box has it.
  bool stands = places != nullptr && layout != nullptr && places->block == block.blockNumber() &&
                places->revision == Box()->document()->revision() && places->boxLayout == layout &&
                places->lines == layout->lineCount() && places->font == Box()->document()->defaultFont();
  if (stands && places->copy != nullptr) {
    const int line = places->LineOf(offset - places->position);
    const QTextLine mine = places->copy->lineAt(line), box = layout->lineAt(line);
    stands = mine.textStart() == box.textStart() && mine.textLength() == box.textLength() && mine.y() == box.y() &&
             mine.height() == box.height();
  }
  if (!stands) {
    // A paragraph asked about once since it changed is answered from the box's own carets: working out
    // its places costs as much as a few of those, and pays only where more questions follow.
    const std::pair<int, int> asked(block.blockNumber(), Box()->document()->revision());
    if (asked_ != asked) {
      asked_ = asked;
      return nullptr;
    }
    std::unique_ptr<Places> made = MadePlaces(block);
    // An edit of the block itself, or after it, leaves it where it stood.
    if (places != nullptr && places->placed && places->block == made->block && places->font == made->font) {
      made->placed = true;
      made->firstLine = places->firstLine;
      made->scroll = places->scroll;
      made->viewport = places->viewport;
      made->origin = places->origin;
    }
    places_ = std::move(made);
    places = places_.get();
  }
  if (places->copy == nullptr) return nullptr;
  // Where the block stands in the viewport follows the scrolling and the lines above it.
  const QPoint scroll(Box()->horizontalScrollBar()->value(), Box()->verticalScrollBar()->value());
  if (!places->placed || places->firstLine != block.firstLineNumber() || places->scroll != scroll ||
      places->viewport != Box()->viewport()->size()) {
    places->placed = true;
    places->firstLine = block.firstLineNumber();
    places->scroll = scroll;
    places->viewport = Box()->viewport()->size();
    const QRect first = Box()->cursorRect(Range(block.position(), block.position()));
    places->origin = first.topLeft() - QPoint(qRound(places->Caret(0)), qRound(places->copy->lineAt(0).y()));
  }
  return places;
}

std::unique_ptr<TextBox::Places> TextBox::MadePlaces(const QTextBlock& block) const {
  auto places = std::make_unique<Places>();
  // Laid out by the box where it was not yet, as it is before it is drawn.
  Box()->document()->documentLayout()->blockBoundingRect(block);
  const QTextLayout* layout = block.layout();
  places->block = block.blockNumber();
  places->revision = Box()->document()->revision();
  places->boxLayout = layout;
  places->lines = layout != nullptr ? layout->lineCount() : 0;
  places->font = Box()->document()->defaultFont();
  places->position = block.position();
  places->length = block.length() - 1;
  // Text the input method is still composing, or formats laid over the text, the copy would not have.
  if (places->lines == 0 || !layout->preeditAreaText().isEmpty() || !layout->formats().isEmpty()) return places;

  const QString text = block.text();
  QTextOption option = layout->textOption();
  if (option.textDirection() == Qt::LayoutDirectionAuto) {
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  }
  auto copy = std::make_unique<QTextLayout>(text, places->font, Box()->document()->documentLayout()->paintDevice());
  copy->setTextOption(option);
  // Kept whole once laid out, so that each caret is not worked out from the text again.
  copy->setCacheEnabled(true);
  copy->beginLayout();
  for (int i = 0; i < places->lines; ++i) {
    const QTextLine box = layout->lineAt(i);
    QTextLine line = copy->createLine();
    line.setLeadingIncluded(box.leadingIncluded());
    line.setNumColumns(box.textLength(), box.width());
    line.setPosition(box.position());
    places->lineStarts.push_back(box.textStart());
  }
  copy->endLayout();
  // Trusted only where every line came out as long, as far across and as high as the box's, and the first
  // and last lines begin and end where the box's do, as they would not in the other direction.
  if (copy->lineCount() != places->lines) return places;
  for (int i = 0; i < places->lines; ++i) {
    const QTextLine box = layout->lineAt(i), line = copy->lineAt(i);
    if (line.textStart() != box.textStart() || line.textLength() != box.textLength() ||
        line.horizontalAdvance() != box.horizontalAdvance() || line.height() != box.height()) {
      return places;
    }
  }
  for (const int i : {0, places->lines - 1}) {
    const QTextLine box = layout->lineAt(i), line = copy->lineAt(i);
    for (const int at : {box.textStart(), box.textStart() + box.textLength()}) {
      if (line.cursorToX(at) != box.cursorToX(at)) return places;
    }
  }
  places->copy = std::move(copy);
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  for (qsizetype at = 0; at >= 0 && at < text.size(); at = characters.toNextBoundary()) {
    places->starts.push_back(int(at));
  }
  places->drawing.assign(size_t(places->length) + 1, 0);
  for (int at = 0; at < places->length; ++at) {
    places->drawing[size_t(at) + 1] = places->drawing[size_t(at)] + (DrawsNothing(text.at(at)) ? 0 : 1);
  }
  places->carets.assign(size_t(places->length) + 1, 0);
  places->worked.assign(size_t(places->lines), false);
  return places;
}

QRect TextBox::LocalCharacterRect(int offset) const {
  const int length = characterCount();
  // Outside the text there is no character and no place, and the answer costs nothing however many are
  // asked for: a screen reader's bridge asks for every offset of a range it is given, up to 2^31.
  if (offset < 0 || offset > length) return {};
  Places* places = PlacesAt(offset);
  const auto caret = [&](int at) {
    return places != nullptr ? places->CaretRect(at - places->position) : Box()->cursorRect(Range(at, at));
  };
  QRect rect = caret(offset);
  // The caret's rectangle is one line high; a character runs from the caret before it to the caret after
  // it. A line break, and the end of the text, have no width at all.
  int width = 0;
  if (offset < length && !EndsLine(offset)) {
    const QRect next = caret(offset + 1);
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
