// Checks what a screen reader reads of a text box, line by line as laid out, and that its edits pass the bound.
#include "accessibility/text_box.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QElapsedTimer>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextLayout>

#include <QScrollBar>

#include <cstdio>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "tests/long_texts.h"

namespace accessibility {
namespace {

// Whether a character's rectangle holds what is drawn of it: all of its height, the middle of its ink, and
// its ink but for what a glyph may reach into its neighbours' cells (an r's arm, anti-aliasing), two pixels.
bool Holds(const QRect& rect, const QRect& ink) {
  return rect.top() <= ink.top() && ink.bottom() <= rect.bottom() && rect.left() <= ink.center().x() &&
         ink.center().x() <= rect.right() && rect.left() - 2 <= ink.left() && ink.right() <= rect.right() + 2;
}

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
}

// What a screen reader reads by character, word, sentence and paragraph, beside what Qt's own view of a
// plain text box reads of the same text, in the same box. Each piece runs from where one begins to where
// the next one does (AT-SPI's "start" boundaries): the spaces, punctuation and line break after a word or
// sentence go with it, and no piece begins between two words. Words and sentences are Unicode's, and a line
// that goes on with a small letter, a digit or a bracket goes on with the sentence above it. -1 stands for
// the end of the text, as in Qt's own helper; any other offset outside the text has no text.
TEST_F(TextBoxTest, ReadsPiecesOfTextBesideQtsOwnView) {
  box.setLineWrapMode(QPlainTextEdit::NoWrap);
  box.resize(600, 200);
  const QString text = QStringLiteral(
      "All arrangements tested:\n"            // 0
      "# 1: 63=000,XXX,XXX  No\n"             // 25
      "\n"                                    // 49
      "We'll number the cells of a board \n"  // 50
      "1 to 9 in order.  Any \n"              // 85
      "number wins!");                        // 108, to 120
  box.setPlainText(text);
  QTest::qWait(0);
  QAccessibleTextInterface* qts = QAccessible::queryAccessibleInterface(&box)->textInterface();
  ASSERT_NE(qts, nullptr);
  ASSERT_NE(qts, static_cast<QAccessibleTextInterface*>(reader.get())) << "not Qt's own view";
  const int length = int(text.size());
  ASSERT_EQ(reader->characterCount(), length);
  enum Call { At, Before, After };
  const auto ask = [](QAccessibleTextInterface* view, Call call, QAccessible::TextBoundaryType boundary, int offset,
                      int* start, int* end) {
    switch (call) {
      case At:
        return view->textAtOffset(offset, boundary, start, end);
      case Before:
        return view->textBeforeOffset(offset, boundary, start, end);
      case After:
        break;
    }
    return view->textAfterOffset(offset, boundary, start, end);
  };
  using B = QAccessible::TextBoundaryType;
  const struct {
    Call call;
    B boundary;
    int offset;
    QString text;
    int start, end;
    // Where Qt's own view answers otherwise, why this one does not; empty where the two agree.
    const char* unlike;
  } cases[] = {
      {At, B::CharBoundary, 0, "A", 0, 1, ""},
      {At, B::CharBoundary, 24, "\n", 24, 25, ""},
      {At, B::CharBoundary, length, "", length, length, ""},
      {Before, B::CharBoundary, length, "!", length - 1, length, ""},
      {At, B::CharBoundary, -1, "", length, length, "Qt's reads -1 as 0"},
      {At, B::CharBoundary, length + 1, "", -1, -1, "Qt's reads past the end as 0"},
      {Before, B::CharBoundary, 0, "", 0, 0, "Qt's gives the first character before it"},
      // A word runs on to the next one: over the colon and the line break, never from them.
      {At, B::WordBoundary, 17, "tested:\n# ", 17, 27, "Qt's gives the word alone: 'tested'"},
      {At, B::WordBoundary, 23, "tested:\n# ", 17, 27, "Qt's gives the colon alone"},
      {At, B::WordBoundary, 24, "tested:\n# ", 17, 27, "Qt's gives an empty word at the line break"},
      {After, B::WordBoundary, 17, "1: ", 27, 30, "Qt's gives the colon"},
      {Before, B::WordBoundary, 27, "tested:\n# ", 17, 27, "Qt's gives the space before 1"},
      {At, B::WordBoundary, 30, "63=", 30, 33, "Qt's gives 63"},
      {At, B::WordBoundary, 33, "000,", 33, 37, "Qt's gives 000"},
      {At, B::WordBoundary, 44, "XXX  ", 41, 46, "Qt's gives the word alone"},
      {At, B::WordBoundary, 47, "No\n\n", 46, 50, "Qt's gives the word alone"},
      {At, B::WordBoundary, 52, "We'll ", 50, 56, "Qt's splits We'll in three"},
      {At, B::WordBoundary, 83, "board \n", 78, 85, "Qt's gives the word alone"},
      {After, B::WordBoundary, 83, "1 ", 85, 87, "Qt's gives the space"},
      {At, B::WordBoundary, length, "wins!", 115, 120, "Qt's gives nothing at the end"},
      {After, B::WordBoundary, length, "", length, length, ""},
      {Before, B::WordBoundary, 2, "", 0, 0, "Qt's gives the word at the offset"},
      {At, B::WordBoundary, -1, "wins!", 115, 120, "Qt's reads -1 as 0"},
      {At, B::WordBoundary, -2, "", -1, -1, "Qt's reads -2 as 0"},
      // Sentences: Unicode's, with a line that goes on ("1 to 9", "number") part of the one above it.
      {At, B::SentenceBoundary, 3, "All arrangements tested:\n", 0, 25, "Qt's gives the line without its break"},
      {At, B::SentenceBoundary, 30, "# 1: 63=000,XXX,XXX  No\n\n", 25, 50,
       "Qt's gives the line; the empty line belongs to the sentence before it"},
      {At, B::SentenceBoundary, 90, "We'll number the cells of a board \n1 to 9 in order.  ", 50, 103,
       "Qt's gives the line"},
      {After, B::SentenceBoundary, 60, "Any \nnumber wins!", 103, 120, "Qt's gives the line"},
      {Before, B::SentenceBoundary, 110, "We'll number the cells of a board \n1 to 9 in order.  ", 50, 103,
       "Qt's gives the line"},
      {At, B::SentenceBoundary, length, "Any \nnumber wins!", 103, 120, "Qt's gives the first sentence"},
      {At, B::SentenceBoundary, -1, "Any \nnumber wins!", 103, 120, "Qt's gives the first sentence"},
      {After, B::SentenceBoundary, length, "", length, length, "Qt's gives the last line again"},
      // Paragraphs: each with its line break, as AT-SPI's lines have.
      {At, B::ParagraphBoundary, 30, "# 1: 63=000,XXX,XXX  No\n", 25, 49, "Qt's gives it without its break"},
      {At, B::ParagraphBoundary, length, "number wins!", 108, 120, ""},
      {At, B::LineBoundary, 30, "# 1: 63=000,XXX,XXX  No\n", 25, 49, "Qt's gives it without its break"},
      {At, B::LineBoundary, length + 5, "", -1, -1, "Qt's gives the first line"},
      {At, B::NoBoundary, 7, text, 0, length, ""},
  };
  for (const auto& c : cases) {
    const QString what = QStringLiteral("%1 %2 at %3").arg(int(c.call)).arg(int(c.boundary)).arg(c.offset);
    int start = -9, end = -9;
    EXPECT_EQ(ask(reader.get(), c.call, c.boundary, c.offset, &start, &end), c.text) << qPrintable(what);
    EXPECT_EQ(start, c.start) << qPrintable(what);
    EXPECT_EQ(end, c.end) << qPrintable(what);
    // Qt's own view is only beside it, and changes from one Qt to the next: where it no longer answers as
    // noted (as it did on Qt 6.4 and 6.8), that is said, and not held against this view.
    int qtStart = -9, qtEnd = -9;
    const QString qt = ask(qts, c.call, c.boundary, c.offset, &qtStart, &qtEnd);
    const bool same = qt == c.text && qtStart == c.start && qtEnd == c.end;
    if (same != (*c.unlike == '\0')) {
      std::printf("note: on Qt %s, %s: Qt's own view gives '%s' %d-%d, %s%s\n", qVersion(), qPrintable(what),
                  qPrintable(qt), qtStart, qtEnd, same ? "as this view does; before: " : "unlike this view", c.unlike);
    }
  }

  // Over every offset, in the text and out of it, and every kind of boundary: each call answers at once;
  // the pieces before and after are the pieces at the ends of the one at the offset; a piece holds its
  // offset; and a word begins where Unicode says a word does.
  QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
  const auto beginsWord = [&](int at) {
    if (at == 0) return true;
    words.setPosition(at);
    return words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem);
  };
  QElapsedTimer timer;
  qint64 slowest = 0;
  std::vector<int> offsets{std::numeric_limits<int>::min(), -1000, std::numeric_limits<int>::max()};
  for (int offset = -3; offset <= length + 3; ++offset) offsets.push_back(offset);
  for (const B boundary :
       {B::CharBoundary, B::WordBoundary, B::SentenceBoundary, B::ParagraphBoundary, B::LineBoundary, B::NoBoundary}) {
    for (const int offset : offsets) {
      int start = 0, end = 0, beforeStart = 0, beforeEnd = 0, afterStart = 0, afterEnd = 0;
      timer.start();
      const QString at = reader->textAtOffset(offset, boundary, &start, &end);
      const QString before = reader->textBeforeOffset(offset, boundary, &beforeStart, &beforeEnd);
      const QString after = reader->textAfterOffset(offset, boundary, &afterStart, &afterEnd);
      slowest = qMax(slowest, timer.nsecsElapsed());
      const QString where = QStringLiteral("boundary %1 at %2").arg(int(boundary)).arg(offset);
      if (offset < -1 || offset > length) {
        EXPECT_TRUE(at.isEmpty() && before.isEmpty() && after.isEmpty()) << qPrintable(where);
        continue;
      }
      ASSERT_EQ(at, text.mid(start, end - start)) << qPrintable(where);
      const int inside = offset == -1 ? length : offset;
      if (inside < length) {
        EXPECT_TRUE(start <= inside && inside < end) << qPrintable(where);
      }
      if (boundary == B::WordBoundary) {
        EXPECT_TRUE(beginsWord(start)) << qPrintable(where);
      }
      int expectedStart = 0, expectedEnd = 0;
      if (start > 0 && !(boundary == B::CharBoundary && inside == length)) {
        EXPECT_EQ(before, reader->textAtOffset(start - 1, boundary, &expectedStart, &expectedEnd)) << qPrintable(where);
        EXPECT_EQ(beforeStart, expectedStart) << qPrintable(where);
      }
      if (end < length && !at.isEmpty()) {
        EXPECT_EQ(after, reader->textAtOffset(end, boundary, &expectedStart, &expectedEnd)) << qPrintable(where);
        EXPECT_EQ(afterStart, expectedStart) << qPrintable(where);
      }
    }
  }
  EXPECT_LT(slowest, 50'000'000) << "ns for the slowest offset's three calls";
  std::printf("the slowest offset's at, before and after together: %.3f ms\n", double(slowest) / 1e6);

  // Each character's place is where the box draws it: each printing character drawn alone in red lies
  // within its rectangle, a point anywhere in the rectangle leads
  // back to it, and the rectangles of a line follow on from each other. A line break and the end of the
  // text have no width, and there is no place outside the text. Qt's own view is held to the same ink.
  // A range's extents are the rectangles of its characters together: Qt's bridge joins them itself.
  QPalette palette = box.palette();
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Base, Qt::white);
  box.setPalette(palette);
  const auto local = [&](QRect rect) { return QRect(box.viewport()->mapFromGlobal(rect.topLeft()), rect.size()); };
  int qtsOutside = 0, printing = 0;
  for (int offset = 0; offset < length; ++offset) {
    const QRect rect = local(reader->characterRect(offset));
    const QChar c = text.at(offset);
    if (c == QLatin1Char('\n')) {
      EXPECT_EQ(rect.width(), 0) << offset;
      continue;
    }
    ASSERT_GT(rect.width(), 0) << offset;
    const QRect next = local(reader->characterRect(offset + 1));
    if (next.top() == rect.top()) {
      EXPECT_EQ(next.left(), rect.right() + 1) << offset;
    }
    for (int x = rect.left(); x <= rect.right(); ++x) {
      ASSERT_EQ(reader->offsetAtPoint(box.viewport()->mapToGlobal(QPoint(x, rect.center().y()))), offset)
          << offset << " at x " << x;
    }
    if (c.isSpace()) continue;
    QTextCursor one(box.document());
    one.setPosition(offset);
    one.setPosition(offset + 1, QTextCursor::KeepAnchor);
    QTextCharFormat red;
    red.setForeground(Qt::red);
    one.mergeCharFormat(red);
    const QImage shot = box.viewport()->grab().toImage();
    red.setForeground(Qt::black);
    one.mergeCharFormat(red);
    QRect ink;
    const qreal ratio = shot.devicePixelRatio();
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const QColor pixel = shot.pixelColor(x, y);
        if (pixel.red() - pixel.green() > 40) ink |= QRect(int(x / ratio), int(y / ratio), 1, 1);
      }
    }
    ASSERT_FALSE(ink.isEmpty()) << offset;
    ++printing;
    EXPECT_TRUE(Holds(rect, ink)) << offset << " '" << qPrintable(QString(c)) << "': drawn at " << ink.x() << ","
                                  << ink.y() << " " << ink.width() << "x" << ink.height() << ", placed at " << rect.x()
                                  << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    const QRect qtsRect = local(qts->characterRect(offset));
    if (!Holds(qtsRect, ink)) {
      if (qtsOutside++ == 0) {
        std::printf("Qt's own view places '%s' at %d,%d %dx%d, drawn at %d,%d %dx%d\n", qPrintable(QString(c)),
                    qtsRect.x(), qtsRect.y(), qtsRect.width(), qtsRect.height(), ink.x(), ink.y(), ink.width(),
                    ink.height());
      }
    }
  }
  EXPECT_EQ(reader->characterRect(length).width(), 0);
  EXPECT_TRUE(reader->characterRect(length + 1).isNull());
  EXPECT_TRUE(reader->characterRect(-1).isNull());
  std::printf("Qt's own view places %d of %d printing characters apart from where they are drawn\n", qtsOutside,
              printing);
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

// Texts that are hard to lay out, at the boxes' limit of 8,192 characters: bidi controls among Latin and
// Arabic, isolates left open, emoji joined into one, marks stacked on letters, long runs of characters that
// draw nothing. Each character stands where the box puts its caret before it, on that caret's line, as
// high as it, and runs to the caret after it where that is further along the same line; after the box is
// scrolled, made narrower and edited too. Offsets are taken across the text and around line breaks.
TEST_F(TextBoxTest, HardTextsAtTheLimitStandWhereTheBoxPutsItsCarets) {
  const auto texts = kelbast::testing::LongTexts(QStringLiteral(KELBAST_FIXTURE_DIR "/long_texts.txt"), 8192);
  ASSERT_GE(texts.size(), 8U);
  const auto local = [&](QRect rect) { return QRect(box.viewport()->mapFromGlobal(rect.topLeft()), rect.size()); };
  const auto caret = [&](int offset) {
    QTextCursor cursor(box.document());
    cursor.setPosition(offset);
    return box.cursorRect(cursor);
  };
  const auto check = [&](const QString& what) {
    const int length = reader->characterCount();
    std::set<int> offsets{0, 1, length - 1, length};
    for (int offset = 0; offset < length; offset += 97) offsets.insert(offset);
    const QTextLayout* layout = box.document()->firstBlock().layout();
    for (int line = 0; line < qMin(layout->lineCount(), 40); ++line) {
      const int start = layout->lineAt(line).textStart();
      offsets.insert({qMax(0, start - 1), start, start + 1});
    }
    // The end first, then from the start: the view is asked about the last paragraph before any other.
    std::vector<int> order{length};
    order.insert(order.end(), offsets.begin(), offsets.end());
    for (const int offset : order) {
      const QRect rect = local(reader->characterRect(offset));
      const QRect before = caret(offset);
      ASSERT_EQ(rect.topLeft(), before.topLeft()) << qPrintable(what) << " at " << offset;
      ASSERT_EQ(rect.height(), before.height()) << qPrintable(what) << " at " << offset;
      if (offset >= length) continue;
      const QRect after = caret(offset + 1);
      if (after.top() == before.top() && after.left() > before.left()) {
        ASSERT_EQ(rect.right() + 1, after.left()) << qPrintable(what) << " at " << offset;
      }
    }
  };
  for (const auto& text : texts) {
    box.resize(160, 200);
    // Cut as the program's boxes cut a paste at their limit: never between the two halves of a character.
    box.setPlainText(text.text.left(text.text.at(8191).isHighSurrogate() ? 8191 : 8192));
    QTest::qWait(0);
    check(text.name);
    box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum() / 2);
    check(text.name + QStringLiteral(", scrolled"));
    box.resize(110, 200);
    QTest::qWait(0);
    check(text.name + QStringLiteral(", narrower"));
    QTextCursor middle(box.document());
    middle.setPosition(reader->characterCount() / 2);
    middle.insertText(QStringLiteral("y"));
    check(text.name + QStringLiteral(", edited"));
  }
  // The line above made taller moves the paragraph down, its own lines as they were.
  box.resize(160, 200);
  box.setPlainText(QStringLiteral("ab\n") + texts.front().text.left(8189));
  QTest::qWait(0);
  check(QStringLiteral("below a line"));
  const qreal height = box.document()->firstBlock().layout()->lineAt(0).height();
  QTextCursor above(box.document());
  above.setPosition(2, QTextCursor::KeepAnchor);
  QTextCharFormat large;
  large.setFontPointSize(3 * box.font().pointSizeF());
  above.mergeCharFormat(large);
  QTest::qWait(0);
  ASSERT_GT(box.document()->firstBlock().layout()->lineAt(0).height(), height) << "the line above is no taller";
  check(QStringLiteral("below a taller line"));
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
