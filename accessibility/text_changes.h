// Tells screen readers what each edit of a text box removed, which the toolkit's own report leaves out.
#pragma once

#include <QObject>
#include <QString>

class QPlainTextEdit;

namespace accessibility {

// Qt reports each edit of a plain text box with spaces in place of the text it removed (Qt 6.4 and 6.8), so
// that a screen reader says "space" for each character deleted. This reports each edit first, with the text
// it removed; while Qt's own report follows (`Standing()`) the box's view has no text, and Qt's bridge drops
// that report (tests/accessibility/text_changes_test.cpp, and the Backspace step of tests/orca_test.sh).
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
