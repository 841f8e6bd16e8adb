// Checks what a screen reader reads of a text box, line by line as laid out, and that its edits pass the bound.
#include "accessibility/text_box.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace accessibility {
namespace {

class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box.resize(160, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  }

  QPlainTextEdit box;
  int calls = 0;
  // Lets at most ten characters in, counting what they replace.
  std::unique_ptr<TextBox> reader = std::make_unique<TextBox>(&box, [this](const QString& text, int replaced) {
    ++calls;
    return text.left(qMax(0, 10 - (box.document()->characterCount() - 1 - replaced)));
  });
};

TEST_F(TextBoxTest, IsAMultiLineEditableText) {
  EXPECT_EQ(reader->role(), QAccessible::EditableText);
  EXPECT_TRUE(reader->state().multiLine);
  EXPECT_TRUE(reader->state().editable);
  EXPECT_NE(reader->textInterface(), nullptr);
  EXPECT_NE(reader->editableTextInterface(), nullptr);
  box.setReadOnly(true);
  EXPECT_TRUE(reader->state().readOnly);
  EXPECT_FALSE(reader->state().editable);
}

// Lines as the box lays them out: a line that wraps is read a piece at a time, each with what ends it.
TEST_F(TextBoxTest, ReadsLinesAsTheyAreLaidOut) {
  const QString wrapped = QStringLiteral("one two three four five six seven eight nine ten");
  box.setPlainText(QStringLiteral("first\n") + wrapped + QStringLiteral("\nlast"));
  QTest::qWait(0);
  EXPECT_EQ(reader->text(0, -1), box.toPlainText());
  EXPECT_EQ(reader->characterCount(), box.toPlainText().size());
  int start = -1, end = -1;
  EXPECT_EQ(reader->textAtOffset(2, QAccessible::LineBoundary, &start, &end), QStringLiteral("first\n"));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 6);
  // The wrapped line's pieces, read one after another, make the line again.
  QString pieces;
  int offset = 6, count = 0;
  while (offset < 6 + wrapped.size() + 1) {
    pieces += reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    ASSERT_EQ(start, offset);
    ASSERT_GT(end, start);
    offset = end;
    ++count;
  }
  EXPECT_EQ(pieces, wrapped + QLatin1Char('\n'));
  EXPECT_GT(count, 1) << "the line did not wrap in a box this narrow";
  EXPECT_EQ(reader->textAfterOffset(2, QAccessible::LineBoundary, &start, &end),
            reader->textAtOffset(6, QAccessible::LineBoundary, &start, &end));
  EXPECT_EQ(reader->textAtOffset(reader->characterCount(), QAccessible::LineBoundary, &start, &end),
            QStringLiteral("last"));
  EXPECT_EQ(reader->textBeforeOffset(2, QAccessible::LineBoundary, &start, &end), QString());
  EXPECT_EQ(reader->textAfterOffset(reader->characterCount(), QAccessible::LineBoundary, &start, &end), QString());
  // Words and characters as any text has them.
  EXPECT_EQ(reader->textAtOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("one"));
  EXPECT_EQ(reader->textAtOffset(1, QAccessible::CharBoundary, &start, &end), QStringLiteral("i"));
}

TEST_F(TextBoxTest, CaretSelectionAndPlacesOnTheScreen) {
  box.setPlainText(QStringLiteral("abc\ndef"));
  reader->setCursorPosition(5);
  EXPECT_EQ(box.textCursor().position(), 5);
  EXPECT_EQ(reader->cursorPosition(), 5);
  reader->setSelection(0, 1, 6);
  EXPECT_EQ(reader->selectionCount(), 1);
  int start = -1, end = -1;
  reader->selection(0, &start, &end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 6);
  EXPECT_EQ(box.textCursor().selectedText(), QStringLiteral("bc\u2029de"));
  reader->removeSelection(0);
  EXPECT_EQ(reader->selectionCount(), 0);
  // Each character's rectangle on the screen leads back to that character.
  for (int offset = 0; offset < reader->characterCount(); ++offset) {
    if (offset == 3) continue;  // the line break has no width of its own
    const QRect rect = reader->characterRect(offset);
    EXPECT_GT(rect.width(), 0) << offset;
    EXPECT_EQ(reader->offsetAtPoint(rect.center()), offset) << offset;
  }
  EXPECT_EQ(reader->offsetAtPoint(box.mapToGlobal(QPoint(-5, -5))), -1);
}

// Every edit, whatever the call, passes the bound: inserted, replacing, or the whole text set.
TEST_F(TextBoxTest, EveryEditPassesTheBound) {
  const QString huge(1 << 20, QLatin1Char('x'));
  const struct {
    const char* what;
    std::function<void()> edit;
    QString text;
  } cases[] = {
      {"inserted", [&] { reader->insertText(2, huge); }, QStringLiteral("abxxxxxxcd")},
      {"replacing", [&] { reader->replaceText(1, 3, huge); }, QStringLiteral("axxxxxxxxd")},
      {"the whole text set", [&] { reader->setText(QAccessible::Value, huge); }, QString(10, QLatin1Char('x'))},
      {"the whole text replaced", [&] { reader->replaceText(0, -1, huge); }, QString(10, QLatin1Char('x'))},
      {"deleted", [&] { reader->deleteText(1, 3); }, QStringLiteral("ad")},
  };
  for (const auto& c : cases) {
    box.setPlainText(QStringLiteral("abcd"));
    calls = 0;
    c.edit();
    EXPECT_EQ(box.toPlainText(), c.text) << c.what;
    EXPECT_EQ(calls, 1) << c.what;
  }
  // With no room at all, as where the program's own text is longer than the bound, nothing changes, not
  // even what the edit would have replaced.
  const QString programs(12, QLatin1Char('y'));
  box.setPlainText(programs);
  reader->replaceText(0, 1, huge);
  EXPECT_EQ(box.toPlainText(), programs);
  box.setReadOnly(true);
  reader->deleteText(0, 5);
  EXPECT_EQ(box.toPlainText(), programs);
}

}  // namespace
}  // namespace accessibility
