// Checks the text box: its lines, added one at a time or in one update, where an update leaves the caret,
// and what it does with hostile input: empty clipboards, huge pastes and drops, endless typing.
#include "forms/memo.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/colors.h"
#include "forms/panel.h"
#include "screen/scaling.h"
#include "ui/form1.h"

namespace forms {
namespace {

// The box's text is its lines, put in whole: an empty box has none, and an empty last line stays a line.
TEST(Memo, HoldsTheLinesPutInIt) {
  const std::vector<std::vector<std::string>> cases = {
      {"first", "", "third"}, {"one"}, {"ends with an empty line", ""}, {"", "x"}, {"", ""}, {},
  };
  for (const auto& lines : cases) {
    TMemo memo(nullptr);
    memo.SetLines({"before"});
    memo.moveCursor(QTextCursor::End);
    memo.SetLines(lines);
    QStringList expected;
    for (const std::string& line : lines) expected.push_back(QString::fromStdString(line));
    EXPECT_EQ(memo.Lines(), expected) << expected.join('|').toStdString();
    EXPECT_EQ(memo.textCursor().position(), 0) << "the caret starts at the start";
  }
  TMemo memo(nullptr);
  memo.SetLines({""});
  EXPECT_EQ(memo.Lines(), QStringList{}) << "one empty line is an empty box";
  QTest::keyClicks(&memo, "typed");
  EXPECT_EQ(memo.Lines(), QStringList{"typed"});
}

// A line is passed without a layout only where its characters' own widths leave a tenth of the box free:
// one nearer the edge is laid out, and so found to wrap where the layout draws it wider than those widths
// (spacing here, kerning or shaping in a real text).
TEST(MemoFit, ALineWithinATenthOfTheEdgeIsLaidOut) {
  struct Box : TMemo {
    using TMemo::TextFits;
    using TMemo::TMemo;
  };
  Box box(nullptr);
  box.resize(300, 100);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(14);
  const qreal each = QFontMetricsF(font, box.viewport()).horizontalAdvance(QLatin1Char('x'));
  for (const qreal share : {0.85, 0.95}) {
    SCOPED_TRACE(share);
    const std::string line(std::size_t(share * box.TextWidth() / each), 'x');
    const ControlDefinition definition{.control = ControlBinding(nullptr), .lines = {line}};
    EXPECT_TRUE(box.TextFits(definition, font));
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::PercentageSpacing, 100 / share + 2);  // drawn wider than the box
    EXPECT_EQ(box.TextFits(definition, spaced), share < 0.9) << "a tenth or more free is taken on trust";
  }
}

// At any whole pixel ratio (Wayland's output scales) the frame is one crisp line as wide as one widget
// pixel, the field right inside it, on every side: no trace of the style's own line, drawn half a pixel
// off at some ratios, nor of the face behind it.
TEST(MemoFrame, IsOneWidgetPixelOfOneColourWithTheFieldRightInside) {
  // The frame is its container's to paint, around the box.
  TPanel panel(nullptr);
  panel.resize(74, 54);
  auto* memo = new TMemo(&panel);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setGeometry(7, 7, 60, 40);
  const QColor line =
      FrameColor(memo->palette(), memo->palette().color(QPalette::Window), memo->palette().color(QPalette::Base));
  const QColor field = memo->palette().color(QPalette::Base);
  for (const int ratio : {1, 2, 3, 4}) {
    SCOPED_TRACE("pixel ratio " + std::to_string(ratio));
    QImage image(panel.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    panel.render(&image);
    const int left = 7 * ratio, top = 7 * ratio;
    const int width = memo->width() * ratio;
    const int height = memo->height() * ratio;
    // Each side: device pixels along it, from its outer edge inward; corners apart.
    for (int along = ratio; along < std::min(width, height) - ratio; ++along) {
      const struct {
        const char* side;
        QPoint edge;
        QPoint inward;
      } sides[] = {{"top", {left + along, top}, {0, 1}},
                   {"bottom", {left + along, top + height - 1}, {0, -1}},
                   {"left", {left, top + along}, {1, 0}},
                   {"right", {left + width - 1, top + along}, {-1, 0}}};
      for (const auto& side : sides) {
        for (int depth = 0; depth <= ratio; ++depth) {
          const QPoint at = side.edge + side.inward * depth;
          ASSERT_EQ(QColor(image.pixel(at)).name().toStdString(), (depth < ratio ? line : field).name().toStdString())
              << side.side << " at " << at.x() << "," << at.y() << ", " << depth << " device pixels in";
        }
      }
    }
  }
}

// Scrolled to the caret at the start, the box shows its first line whole from the top, however the box was
// scrolled and whether its first line wraps.
TEST(MemoCaret, ScrolledToTheStartShowsTheFirstLineWhole) {
  for (const bool wrapped : {false, true}) {
    SCOPED_TRACE(wrapped ? "a first line that wraps" : "short lines");
    TMemo memo(nullptr);
    memo.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo.resize(200, 100);
    memo.show();
    std::vector<std::string> lines(100, "line");
    if (wrapped) lines.front() = std::string(400, 'w');
    memo.SetLines(lines);
    memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
    memo.moveCursor(QTextCursor::Start);
    EXPECT_EQ(memo.verticalScrollBar()->value(), memo.verticalScrollBar()->minimum());
    EXPECT_GE(memo.cursorRect(QTextCursor(memo.document())).top(), 0);
  }
}

// A box filled and moved to its start shows its top at once, and lays out no line out of view: the caret
// is never moved after the last line on the way, which would lay out every line to scroll there.
TEST(MemoCaret, FilledAndAtItsStartTheLinesOutOfViewStayUnlaidOut) {
  TMemo memo(nullptr);
  memo.resize(200, 100);
  memo.show();
  memo.SetLines(std::vector<std::string>(100, "line"));
  memo.moveCursor(QTextCursor::Start);
  EXPECT_EQ(memo.verticalScrollBar()->value(), 0);
  const QTextBlock middle = memo.document()->findBlockByNumber(50);
  ASSERT_NE(middle.layout(), nullptr);
  EXPECT_EQ(middle.layout()->lineCount(), 0);
}

}  // namespace
}  // namespace forms

namespace {

class MemoInputTest : public ::testing::Test {
 public:
  void SetUp() override {
    memo = std::make_unique<forms::TMemo>(nullptr);
    memo->resize(129, 313);
    memo->show();
    memo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(memo.get()));
    memo->setFocus();
  }

  int Length() const { return memo->document()->characterCount() - 1; }

  void SetCaret(int position) {
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(position);
    memo->setTextCursor(cursor);
  }

  QAccessibleEditableTextInterface* Editable() const {
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(memo.get());
    return box != nullptr ? box->editableTextInterface() : nullptr;
  }

  void Paste(const QString& text) {
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
  }

  void Drop(const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(1, 5);  // before the first character
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &drop);
  }

  std::unique_ptr<forms::TMemo> memo;
};

// The most a person can bring a box to, as the README promises.
constexpr int kLimit = 8192;

// One line with no break in it: the costliest text to lay out.
QString Unbroken(qsizetype characters) { return QString(characters, QLatin1Char('x')); }

// Ctrl+Right goes to the end of the next word and Ctrl+Left to the start of the one before, by Unicode's
// words, across line ends; with Shift they select.
TEST_F(MemoInputTest, CtrlAndTheArrowsGoWordByWord) {
  memo->setPlainText(QStringLiteral("We'll go \n1's: 63=000,XX"));
  const struct {
    int from;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    int to;
  } cases[] = {
      {0, Qt::ControlModifier, Qt::Key_Right, 5},    // We'll, whole
      {5, Qt::ControlModifier, Qt::Key_Right, 8},    // go
      {8, Qt::ControlModifier, Qt::Key_Right, 11},   // over the line end, to the end of 1
      {11, Qt::ControlModifier, Qt::Key_Right, 13},  // s
      {13, Qt::ControlModifier, Qt::Key_Right, 17},  // 63
      {24, Qt::ControlModifier, Qt::Key_Right, 24},  // the end stays the end
      {11, Qt::ControlModifier, Qt::Key_Left, 10},   // the start of 1
      {10, Qt::ControlModifier, Qt::Key_Left, 6},    // back over the line end, to go
      {3, Qt::ControlModifier, Qt::Key_Left, 0},     // We'll, whole
      {0, Qt::ControlModifier, Qt::Key_Left, 0},     // the start stays the start
  };
  for (const auto& c : cases) {
    SetCaret(c.from);
    QTest::keyClick(memo.get(), c.key, c.modifiers);
    EXPECT_EQ(memo->textCursor().position(), c.to) << c.from << (c.key == Qt::Key_Right ? " right" : " left");
    EXPECT_FALSE(memo->textCursor().hasSelection());
  }
  SetCaret(0);
  QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("We'll go"));
  QTest::keyClick(memo.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("We'll "));
}

// In a right-to-left paragraph the word keys go as Left and Right go there, the way the line is drawn:
// Ctrl+Left on through the text to the end of the next word, which is drawn to the left, and Ctrl+Right
// back to the start of the word before. A left-to-right paragraph goes on as ever, whatever words of the
// other direction it holds.
TEST_F(MemoInputTest, TheWordKeysGoTheWayTheArrowsGoInEitherDirection) {
  memo->resize(600, 200);
  // "Six marks on the board", in Arabic.
  const QString arabic = QString::fromUtf8("ست علامات على اللوحة");
  memo->setPlainText(arabic);
  ASSERT_EQ(memo->document()->firstBlock().textDirection(), Qt::RightToLeft);
  const struct {
    Qt::Key key;
    int from;
    std::vector<int> stops;
  } walks[] = {
      {Qt::Key_Left, 0, {2, 9, 13, 20, 20}},
      {Qt::Key_Right, 20, {14, 10, 3, 0, 0}},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.key == Qt::Key_Left ? "Ctrl+Left" : "Ctrl+Right");
    SetCaret(walk.from);
    std::vector<int> stops;
    int x = memo->cursorRect().center().x();
    for (std::size_t i = 0; i < walk.stops.size(); ++i) {
      QTest::keyClick(memo.get(), walk.key, Qt::ControlModifier);
      stops.push_back(memo->textCursor().position());
      // On screen, each step that moves goes the way its arrow points.
      const int now = memo->cursorRect().center().x();
      if (stops.back() != (i == 0 ? walk.from : stops[i - 1])) {
        EXPECT_TRUE(walk.key == Qt::Key_Left ? now < x : now > x) << "from x " << x << " to " << now;
      }
      x = now;
    }
    EXPECT_EQ(stops, walk.stops);
  }

  // From every caret position, in any paragraph, a word key goes the way the same arrow alone does:
  // Arabic alone, Arabic around a Latin word, Latin around Arabic words, and paragraphs of both directions.
  const QString texts[] = {
      arabic,
      QString::fromUtf8("ست علامات X على اللوحة"),
      QString::fromUtf8("Six X's: ست علامات, on the board"),
      QString::fromUtf8("Kelbast\nست علامات\nboard"),
  };
  for (const QString& text : texts) {
    memo->setPlainText(text);
    for (int from = 0; from <= text.size(); ++from) {
      for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
        SCOPED_TRACE(text.toStdString() + " from " + std::to_string(from) + (key == Qt::Key_Left ? " left" : " right"));
        SetCaret(from);
        QTest::keyClick(memo.get(), key);
        const int arrow = memo->textCursor().position() - from;
        SetCaret(from);
        QTest::keyClick(memo.get(), key, Qt::ControlModifier);
        const int word = memo->textCursor().position() - from;
        EXPECT_EQ(word > 0, arrow > 0) << "the arrow went " << arrow << ", the word key " << word;
        EXPECT_EQ(word < 0, arrow < 0) << "the arrow went " << arrow << ", the word key " << word;
      }
    }
  }
}

// Ctrl+BackSpace removes what Ctrl+Left passes over and Ctrl+Delete what Ctrl+Right does, or the selection:
// one edit, which one undo takes back whole and one redo makes again.
TEST_F(MemoInputTest, CtrlBackSpaceAndCtrlDeleteRemoveTheWordTheArrowsPassOver) {
  const QString text = QStringLiteral("We'll go \n1's: 63=000,XX");
  const struct {
    int from;
    Qt::Key key;
    const char* removed;
  } cases[] = {
      {5, Qt::Key_Backspace, "We'll"},   // whole
      {0, Qt::Key_Delete, "We'll"},      // whole
      {3, Qt::Key_Backspace, "We'"},     // what is before the caret
      {3, Qt::Key_Delete, "ll"},         // and after it
      {8, Qt::Key_Delete, " \n1"},       // on over the line end, to the end of 1
      {10, Qt::Key_Backspace, "go \n"},  // back over the line end, to go
      {17, Qt::Key_Backspace, "63"},     // a number, whole
      {13, Qt::Key_Delete, ": 63"},      // with the signs before it
      {0, Qt::Key_Backspace, ""},        // nothing before the start
      {24, Qt::Key_Delete, ""},          // nor after the end
  };
  for (const auto& c : cases) {
    const bool back = c.key == Qt::Key_Backspace;
    SCOPED_TRACE(std::to_string(c.from) + (back ? " Ctrl+BackSpace" : " Ctrl+Delete"));
    memo->setPlainText(text);
    SetCaret(c.from);
    QTest::keyClick(memo.get(), c.key, Qt::ControlModifier);
    const QString removed = QString::fromUtf8(c.removed);
    const int at = back ? c.from - int(removed.size()) : c.from;
    EXPECT_EQ(memo->toPlainText(), QString(text).remove(at, removed.size()));
    EXPECT_EQ(memo->textCursor().position(), at);
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->toPlainText(), text);
    EXPECT_FALSE(memo->document()->isUndoAvailable()) << "more than one step to undo";
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(memo->toPlainText(), QString(text).remove(at, removed.size()));
  }

  // From every caret position, by the word keys themselves: in a right-to-left paragraph, where Ctrl+Right
  // goes back through the text, Ctrl+BackSpace removes what Ctrl+Right passes over.
  const struct {
    QString text;
    Qt::Key backward;
  } paragraphs[] = {{text, Qt::Key_Left}, {QString::fromUtf8("ست علامات على اللوحة"), Qt::Key_Right}};
  for (const auto& p : paragraphs) {
    for (int from = 0; from <= p.text.size(); ++from) {
      for (const bool back : {true, false}) {
        SCOPED_TRACE(p.text.toStdString() + " from " + std::to_string(from) +
                     (back ? " Ctrl+BackSpace" : " Ctrl+Delete"));
        const Qt::Key forward = p.backward == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
        memo->setPlainText(p.text);
        SetCaret(from);
        QTest::keyClick(memo.get(), back ? p.backward : forward, Qt::ControlModifier);
        const int to = memo->textCursor().position();
        SetCaret(from);
        QTest::keyClick(memo.get(), back ? Qt::Key_Backspace : Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(memo->toPlainText(), QString(p.text).remove(std::min(from, to), std::abs(to - from)));
      }
    }
  }

  // A selection goes whole, whichever way it was made.
  memo->setPlainText(text);
  SetCaret(1);
  QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(memo.get(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QString(text).remove(1, 1));
  QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(memo.get(), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(memo->toPlainText(), QString(text).remove(1, 2));
}

// A word removed from a full box makes room for as many characters as it had, and no more; undone, the
// word comes back and the edit typed after it stays apart.
TEST_F(MemoInputTest, AWordRemovedMakesRoomForItsCharacters) {
  const int limit = kLimit;
  memo->setPlainText(Unbroken(limit - 6) + QStringLiteral(" words"));
  memo->moveCursor(QTextCursor::End);
  QTest::keyClick(memo.get(), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(Length(), limit - 5);
  QTest::keyClicks(memo.get(), "abcdefgh");
  EXPECT_EQ(Length(), limit);
  EXPECT_TRUE(memo->toPlainText().endsWith(QStringLiteral(" abcde")));
  QStringList undone;
  while (memo->document()->isUndoAvailable() && undone.size() < 10) {
    QTest::keyClick(memo.get(), Qt::Key_Z, Qt::ControlModifier);
    undone.push_back(memo->toPlainText());
  }
  ASSERT_GE(undone.size(), 2);
  EXPECT_EQ(undone.back(), Unbroken(limit - 6) + QStringLiteral(" words"));
  EXPECT_EQ(undone.at(undone.size() - 2), Unbroken(limit - 6) + QStringLiteral(" "));
  // A box that cannot be edited keeps its words.
  memo->setReadOnly(true);
  QTest::keyClick(memo.get(), Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(Length(), limit);
}

// Both of the window's boxes, each as it is set up, move and delete by the same words, and undo alike.
TEST(WindowBoxes, DeleteTheWordsTheirWordKeysPassOver) {
  kelbast::TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (forms::TMemo* box : {form.Memo1, form.Memo2}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setPlainText(QStringLiteral("We'll go"));
    box->moveCursor(QTextCursor::Start);
    QTest::keyClick(box, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(box->textCursor().position(), 5);
    QTest::keyClick(box, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText(), QStringLiteral(" go"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("We'll go"));
    box->moveCursor(QTextCursor::Start);
    QTest::keyClick(box, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText(), QStringLiteral(" go"));
  }
}

TEST_F(MemoInputTest, PastingFromAnEmptyClipboardDoesNothing) {
  memo->SetLines({"kept"});
  // Nobody owns the clipboard: Qt hands over data with no formats at all.
  QGuiApplication::clipboard()->setMimeData(new QMimeData);
  QTest::keyClick(memo.get(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(memo.get(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(memo->Lines(), QStringList{"kept"});
  // The context menu's Paste and a drop of empty data alike.
  std::unique_ptr<QMenu> menu(memo->createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->objectName() == QLatin1String("edit-paste")) action->trigger();
  }
  QMimeData empty;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(memo->viewport(), &drop);
  EXPECT_EQ(memo->Lines(), QStringList{"kept"});
}

// The fault the box keeps clear of (TMemo::insertFromMimeData never calls Qt's own): Qt's insertion of data
// with no formats, what an unowned clipboard gives, crashes in Qt 6.4 and is mended in 6.8 (the releases
// between are not known here).
TEST(QtInsertion, DataWithNoFormats) {
  struct PlainBox : QPlainTextEdit {
    using QPlainTextEdit::insertFromMimeData;
  };
  const auto insertNothing = [] {
    PlainBox box;
    QMimeData empty;
    box.insertFromMimeData(&empty);
    return box.toPlainText();
  };
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(insertNothing(), "");
#elif QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  EXPECT_EQ(insertNothing(), QString());
#else
  GTEST_SKIP() << "not known for Qt " << qVersion();
#endif
}

TEST_F(MemoInputTest, OrdinaryPastingAndTypingStillWork) {
  memo->SetLines({"one"});
  memo->moveCursor(QTextCursor::End);
  Paste(QStringLiteral(" two\nthree"));
  QTest::keyClicks(memo.get(), " four");
  QTest::keyClick(memo.get(), Qt::Key_Return);
  Drop(QStringLiteral("five"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("fiveone two\nthree four\n"));
}

TEST_F(MemoInputTest, UserInputStopsAtTheLimitWhateverItComesThrough) {
  const int limit = kLimit;
  const struct {
    const char* how;
    std::function<void(MemoInputTest&)> input;
  } ways[] = {
      {"paste of 10 MiB", [](MemoInputTest& t) { t.Paste(Unbroken(10 << 20)); }},
      {"drop of 1 MiB", [](MemoInputTest& t) { t.Drop(Unbroken(1 << 20)); }},
      {"input method",
       [](MemoInputTest& t) {
         QInputMethodEvent commit;
         commit.setCommitString(Unbroken(100000));
         QApplication::sendEvent(t.memo.get(), &commit);
       }},
      // Any client of the accessibility bus can edit the box as a screen reader does.
      {"screen reader's insert of 1 MiB",
       [](MemoInputTest& t) { t.Editable()->insertText(t.Length(), Unbroken(1 << 20)); }},
      {"screen reader's replace of 1 MiB",
       [](MemoInputTest& t) { t.Editable()->replaceText(t.Length() - 1, t.Length(), "5" + Unbroken(1 << 20)); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    memo->SetLines({"12345"});
    memo->moveCursor(QTextCursor::End);
    way.input(*this);
    EXPECT_EQ(Length(), limit);
    EXPECT_TRUE(memo->toPlainText().contains("12345"));
    // Full: typing and Enter add nothing, deleting still works, and then there is room again.
    QTest::keyClick(memo.get(), Qt::Key_A);
    QTest::keyClick(memo.get(), Qt::Key_Return);
    EXPECT_EQ(Length(), limit);
    QTest::keyClick(memo.get(), Qt::Key_Backspace);
    QTest::keyClick(memo.get(), Qt::Key_A);
    EXPECT_EQ(Length(), limit);
    EXPECT_EQ(memo->toPlainText().count(QLatin1Char('a')), 1);
  }
}

TEST_F(MemoInputTest, ASelectionMakesRoomForWhatReplacesIt) {
  memo->SetLines({Unbroken(kLimit - 10).toStdString()});
  QTest::keyClick(memo.get(), Qt::Key_A, Qt::ControlModifier);
  Paste(QStringLiteral("replaced"));
  EXPECT_EQ(memo->toPlainText(), "replaced");
  memo->moveCursor(QTextCursor::End);
  Paste(Unbroken(kLimit));
  EXPECT_EQ(Length(), kLimit);
  // A character outside the basic plane is never cut in half at the limit.
  memo->SetLines({Unbroken(kLimit - 1).toStdString()});
  memo->moveCursor(QTextCursor::End);
  Paste(QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(Length(), kLimit - 1);
}

// What a screen reader sets as the whole text is cut at the limit too.
TEST_F(MemoInputTest, AScreenReadersWholeTextStopsAtTheLimit) {
  memo->SetLines({"12345"});
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(memo.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role(), QAccessible::EditableText);
  EXPECT_TRUE(box->state().multiLine);
  box->setText(QAccessible::Value, Unbroken(1 << 20));
  EXPECT_EQ(memo->toPlainText(), Unbroken(1 << 20).left(kLimit));
}

TEST_F(MemoInputTest, TheProgramsOwnTextIsNeverCut) {
  const std::string line(std::size_t{3} * kLimit, '-');
  memo->SetLines({line, line});
  EXPECT_EQ(memo->Lines(), QStringList(2, QString::fromStdString(line)));
  EXPECT_EQ(Length(), 6 * kLimit + 1);
}

}  // namespace
