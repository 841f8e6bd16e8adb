// The multi-line text box: lines in, lines out, the caret and scrolling, as a classic edit box offers them.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>

#include <string>
#include <vector>

#include "forms/control.h"

namespace accessibility {
class TextChanges;
}

namespace forms {

// How many characters a person can bring a box to, by typing, pasting or dropping. Qt lays out a line
// with no break in it at a cost that grows with the square of its length, for that edit and for every
// later key: at 8,192 characters one key still takes about one frame (16 ms in the narrow box), at 32,768
// a quarter of a second. The program's own listings are a few kilobytes and never limited.
inline constexpr int kMaxLength = 8192;

class TMemo : public QPlainTextEdit, public TControl {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent);

  QWidget* Widget() override { return this; }
  // A multi-line editable text, whose edits through the accessibility interface keep to MaxLength too.
  QAccessibleInterface* CreateAccessible() override;
  // A line in a colour that stands out on any palette, with the field right inside it.
  std::optional<ControlFrame> Frame() const override;

  // The box's paragraphs; an empty box has none.
  QStringList Lines() const;
  // Replaces the whole text with `lines`, in one change of the box, the caret at the start. What the program
  // puts in is never cut to kMaxLength.
  void SetLines(const std::vector<std::string>& lines);

  // The width its lines are laid out in: the viewport's, less the document's margin on both sides. Known
  // from the box's size alone, before it is first shown.
  qreal TextWidth() const;

 protected:
  void Configure(const ControlDefinition& definition, const screen::ScreenMetrics& metrics) override;
  Qt::FocusPolicy FocusPolicy(const ControlDefinition& definition) const override;
  // Its own lines and the later ones each stand on one line of the box.
  bool TextFits(const ControlDefinition& definition, const QFont& font) const override;

  // Pasting (keys, context menu, middle click) and dropping all come through here.
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Leaves its frame to its container, which paints it as Frame says.
  bool event(QEvent* event) override;

 private:
  // `text` cut to what the user may still add in place of `replaced` characters (by default the selection).
  QString Fitted(const QString& text) const;
  QString Fitted(const QString& text, int replaced) const;
  // The end of the first word after `position`, or the start of the last one before it.
  int WordEdge(int position, bool forward) const;
  // Where Ctrl+Right (`rightward`) or Ctrl+Left takes the caret from `cursor`: the edge of the word on that
  // side of it as its paragraph is drawn, left to right or right to left.
  int WordStop(const QTextCursor& cursor, bool rightward) const;

  accessibility::TextChanges* changes_ = nullptr;  // the box's edits told to screen readers with what they remove
};

}  // namespace forms
