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

// How many characters typing, pasting or dropping can bring a box to: laying out an unbroken line takes time
// growing with the square of its length at every key: a frame at 8,192 (kelbast_memo_input_bench).
inline constexpr int kMaxLength = 8192;

class TMemo : public QPlainTextEdit, public TControl {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent);

  QWidget* Widget() override { return this; }
  // A multi-line editable text, whose edits through the accessibility interface keep to kMaxLength too.
  QAccessibleInterface* CreateAccessible() override;
  // A line in a colour that stands out on any palette, with the field right inside it.
  std::optional<ControlFrame> Frame() const override;

  // The box's paragraphs; an empty box has none.
  QStringList Lines() const;
  // Replaces the whole text with `lines` in one change, the caret at the start; never cut to kMaxLength.
  void SetLines(const std::vector<std::string>& lines);

  // The width its lines are laid out in, the viewport's less the document's margins, known before it is shown.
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
  bool event(QEvent* event) override;

 private:
  // `text` cut to what the user may still add in place of `replaced` characters (by default the selection).
  QString Fitted(const QString& text) const;
  QString Fitted(const QString& text, int replaced) const;
  // The end of the first word after `position`, or the start of the last one before it.
  int WordEdge(int position, bool forward) const;
  // Where Ctrl+Right (`rightward`) or Ctrl+Left takes the caret from `cursor`: the word's edge on that side.
  int WordStop(const QTextCursor& cursor, bool rightward) const;

  accessibility::TextChanges* changes_ = nullptr;  // the box's edits told to screen readers with what they remove
};

}  // namespace forms
