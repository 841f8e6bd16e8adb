// Tells screen readers what each edit of a text box removed, which the toolkit's own report leaves out.
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace accessibility {

// Qt reports every edit of a plain text box to screen readers with as many spaces as were removed in place of
// the removed text, so that a screen reader says "space" for each character deleted with Backspace (Qt 6.4
// and 6.8 alike; the screen-reader test's Backspace step shows it, since only a real accessibility bridge
// hears the reports). This
// keeps the box's text as it was before each edit and reports the edit with the text it removed; Qt's own
// report of it follows, and the box's accessible view answers it with no text (`Standing()`), so that the
// screen reader hears of each edit once, from the program: Qt's bridge drops a text event of an object
// with no text (Qt 6.4 and 6.8; 6.8 logs a warning of it, in qt.accessibility.atspi).
class TextChanges : public QObject {
 public:
  // Gives `box` a new, empty document of its own, whose edits this follows from before the box does.
  explicit TextChanges(QPlainTextEdit* box);

  // Whether Qt's own report of an edit is on its way now.
  bool Standing() const { return standing_; }

 private:
  void Before(int position, int removed, int added);

  QPlainTextEdit* box_;
  QString text_;  // the box's text before the edit being made
  bool standing_ = false;
};

}  // namespace accessibility
