// Checks what screen readers are told of each edit of a text box: the text it removed and the text it put.
#include "accessibility/text_changes.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QWidget>

#include <ostream>
#include <string>
#include <vector>

#include "forms/memo.h"

namespace accessibility {
namespace {

// An edit as a screen reader's bridge would pass it on: events of a box with no text to read are dropped,
// as Qt's bridge drops them (Qt 6.4 and 6.8; 6.8 logs a warning of it in qt.accessibility.atspi). Qt's own
// report of an edit, which the box answers with no text, carries spaces in place of the removed text on
// both; only a real bridge hears it, in the Backspace step of tests/orca_test.sh.
struct Told {
  int position;
  QString removed;
  QString inserted;
  bool operator==(const Told&) const = default;
};
void PrintTo(const Told& told, std::ostream* out) {
  *out << told.position << " -\"" << told.removed.toStdString() << "\" +\"" << told.inserted.toStdString() << "\"";
}
std::vector<Told> told;

int heard = 0;
void Hear(QAccessibleEvent* event) {
  ++heard;
  QAccessibleInterface* box = event->accessibleInterface();
  if (box == nullptr || box->textInterface() == nullptr) return;
  if (event->type() == QAccessible::TextRemoved) {
    const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
    told.push_back({removed->changePosition(), removed->textRemoved(), {}});
  } else if (event->type() == QAccessible::TextUpdated) {
    const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
    told.push_back({updated->changePosition(), updated->textRemoved(), updated->textInserted()});
  }
}

// Whether Qt passes what the program reports to an update handler of its own, as Qt 6.8 does with no screen
// reader listening; Qt 6.4 passes it to nobody then.
bool QtPassesReportsOn() {
  QWidget widget;
  heard = 0;
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Hear);
  QAccessibleEvent event(&widget, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
  QAccessible::installUpdateHandler(previous);
  return heard > 0;
}

TEST(TextChanges, EachEditIsToldOnceWithTheTextItRemoved) {
  if (!QtPassesReportsOn()) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    FAIL() << "Qt " << qVersion() << " no longer passes reports on to an update handler";
#else
    GTEST_SKIP() << "Qt " << qVersion() << " passes no report on while no screen reader listens";
#endif
  }
  const struct {
    const char* what;
    int caret;  // before the keys
    int anchor;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    std::vector<Told> expected;
  } cases[] = {
      {"Backspace", 3, 3, {{Qt::Key_Backspace, {}}}, {{2, "c", {}}}},
      {"Backspace twice", 3, 3, {{Qt::Key_Backspace, {}}, {Qt::Key_Backspace, {}}}, {{2, "c", {}}, {1, "b", {}}}},
      {"Delete", 0, 0, {{Qt::Key_Delete, {}}}, {{0, "a", {}}}},
      {"a line break", 4, 4, {{Qt::Key_Backspace, {}}}, {{3, "\n", {}}}},
      {"a selection typed over", 1, 3, {{Qt::Key_X, {}}}, {{1, "bc", "x"}}},
      {"a selection deleted", 5, 1, {{Qt::Key_Delete, {}}}, {{1, "bc\nd", {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    forms::TMemo memo(nullptr);
    memo.SetLines({"abc", "def"});
    memo.show();
    QTextCursor cursor = memo.textCursor();
    cursor.setPosition(c.anchor);
    cursor.setPosition(c.caret, QTextCursor::KeepAnchor);
    memo.setTextCursor(cursor);
    told.clear();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(&Hear);
    for (const auto& [key, modifiers] : c.keys) QTest::keyClick(&memo, key, modifiers);
    QAccessible::installUpdateHandler(previous);
    EXPECT_EQ(told, c.expected);
  }
}

}  // namespace
}  // namespace accessibility
