// What a screen reader sees of a plain text box: its text, caret, selection and lines, and its edits.
#pragma once

#include <QAccessibleWidget>

#include <functional>
#include <memory>
#include <utility>

class QPlainTextEdit;
class QTextBlock;
class QTextCursor;

namespace accessibility {

// A multi-line editable text to screen readers, over a QPlainTextEdit's public API. Every edit a client of
// the accessibility bus asks for passes through `bound` first, as typing does: given the text and how many
// characters it replaces, it gives back what may go in. While `standing` holds the view has no text.
class TextBox final : public QAccessibleWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface {
 public:
  using Bound = std::function<QString(const QString& text, int replaced)>;

  TextBox(QPlainTextEdit* box, Bound bound, std::function<bool()> standing = {});
  ~TextBox() override;
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  void* interface_cast(QAccessible::InterfaceType type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text kind) const override;
  void setText(QAccessible::Text kind, const QString& text) override;

  // The text interface. Offsets count UTF-16 code units, as the box's own cursor does.
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // The editable text interface.
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QPlainTextEdit* Box() const;
  int Clamped(int offset) const;
  // A cursor over [start, end) of the box's text, the box's own caret left where it is.
  QTextCursor Range(int start, int end) const;
  // The line as laid out on the screen (a wrapped line is several) that holds `offset`, with its line break.
  void LineAt(int offset, int* start, int* end) const;
  // The piece of text at `boundary` that holds `offset`, or the one `step` pieces before or after it.
  QString Piece(int offset, QAccessible::TextBoundaryType boundary, int step, int* startOffset, int* endOffset) const;
  // Whether the character at `offset` is the line break that ends its paragraph.
  bool EndsLine(int offset) const;
  // Where the character at `offset` is drawn, in the viewport's own coordinates; none outside the text.
  QRect LocalCharacterRect(int offset) const;

  // Where each caret of one paragraph stands, for as long as the box lays it out and scrolls it the same way.
  struct Places;
  // The places of the paragraph that holds `offset`, worked out again where the box has changed; none
  // where they cannot stand for the box's own carets, which are asked then.
  Places* PlacesAt(int offset) const;
  std::unique_ptr<Places> MadePlaces(const QTextBlock& block) const;

  // Kept as given, as the interface lives no longer than its box: a bridge may ask 2^31 places in one call.
  QPlainTextEdit* box_;
  // The text's length, counted again after each edit of the document the box had when this was made.
  mutable int length_ = -1;
  QMetaObject::Connection edits_;
  Bound bound_;
  std::function<bool()> standing_;
  mutable std::unique_ptr<Places> places_;
  mutable std::pair<int, int> asked_{-1, -1};  // the block and the document's revision last asked about
};

}  // namespace accessibility
