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
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/colors.h"
#include "tests/scratch_directory.h"

namespace forms {
namespace {

TEST(Memo, AddsLinesAtOnceOrInOneUpdate) {
  TMemo memo(nullptr);
  memo.Add("first");
  memo.Add("");
  memo.Add("third");
  EXPECT_EQ(memo.Lines(), (QStringList{"first", "", "third"}));
  EXPECT_EQ(memo.SelStart(), memo.document()->characterCount() - 1);
  memo.BeginUpdate();
  memo.Clear();
  memo.Add("only");
  EXPECT_EQ(memo.Lines(), (QStringList{"first", "", "third"})) << "nothing shows before the update ends";
  memo.EndUpdate();
  EXPECT_EQ(memo.Lines(), QStringList{"only"});
  // Lines added in an update without a Clear go after those the box had, nested updates alike.
  memo.BeginUpdate();
  memo.BeginUpdate();
  memo.Add("then");
  memo.EndUpdate();
  memo.Add("last");
  memo.EndUpdate();
  EXPECT_EQ(memo.Lines(), (QStringList{"only", "then", "last"}));
  memo.BeginUpdate();
  memo.EndUpdate();
  EXPECT_EQ(memo.Lines(), (QStringList{"only", "then", "last"}));
  memo.Clear();
  EXPECT_TRUE(memo.Lines().isEmpty());
}

// An empty box holds no lines, or one empty line where one was put there, and lines added one at a time
// or in one update come out the same.
TEST(Memo, AnEmptyLineIsALineAddedAtOnceOrInOneUpdate) {
  using Step = std::function<void(TMemo&)>;
  const auto add = [](const char* line) { return Step([line](TMemo& memo) { memo.Add(line); }); };
  const Step clear = [](TMemo& memo) { memo.Clear(); };
  const struct {
    const char* what;
    std::vector<Step> steps;
    QStringList lines;
  } cases[] = {
      {"nothing added", {}, {}},
      {"an empty line", {add("")}, {""}},
      {"an empty line, then another", {add(""), add("x")}, {"", "x"}},
      {"two empty lines", {add(""), add("")}, {"", ""}},
      {"an empty line, cleared", {add(""), clear}, {}},
      {"cleared, then an empty line", {add("x"), clear, add("")}, {""}},
  };
  for (const auto& c : cases) {
    TMemo atOnce(nullptr);
    for (const Step& step : c.steps) step(atOnce);
    EXPECT_EQ(atOnce.Lines(), c.lines) << c.what << ", added at once";
    TMemo inOneUpdate(nullptr);
    inOneUpdate.BeginUpdate();
    for (const Step& step : c.steps) step(inOneUpdate);
    inOneUpdate.EndUpdate();
    EXPECT_EQ(inOneUpdate.Lines(), c.lines) << c.what << ", added in one update";
  }

  TMemo memo(nullptr);
  memo.SetLines({""});
  EXPECT_EQ(memo.Lines(), QStringList{""});
  memo.Add("x");
  EXPECT_EQ(memo.Lines(), (QStringList{"", "x"}));
  memo.SetLines({});
  EXPECT_EQ(memo.Lines(), QStringList{});
  // Typed into, the one empty line is the line typed.
  memo.SetLines({""});
  QTest::keyClicks(&memo, "typed");
  EXPECT_EQ(memo.Lines(), QStringList{"typed"});
}

TEST(MemoCaret, EndsAfterTheLastLineOrWherePlacedDuringTheUpdate) {
  using Step = std::function<void(TMemo&)>;
  const Step add = [](TMemo& memo) { memo.Add("line"); };
  const Step start = [](TMemo& memo) { memo.SetSelStart(0); };
  const Step second = [](TMemo& memo) { memo.SetSelStart(2); };
  const Step clear = [](TMemo& memo) { memo.Clear(); };
  const struct {
    const char* what;
    std::vector<Step> steps;  // between BeginUpdate and EndUpdate
    int caret;                // -1: after the last line
  } cases[] = {
      {"lines only", {add, add}, -1},
      {"placed after the lines", {add, add, start}, 0},
      {"placed elsewhere", {add, add, second}, 2},
      {"lines added after placing", {add, start, add}, -1},
      {"emptied after placing", {add, start, clear, add}, -1},
  };
  for (const auto& c : cases) {
    TMemo memo(nullptr);
    memo.SetLines({"before"});
    memo.BeginUpdate();
    for (const Step& step : c.steps) step(memo);
    EXPECT_EQ(memo.SelStart(), 0) << c.what << ": the box is unchanged until the update ends";
    memo.EndUpdate();
    const int end = memo.document()->characterCount() - 1;
    EXPECT_EQ(memo.SelStart(), c.caret < 0 ? end : c.caret) << c.what;
    EXPECT_FALSE(memo.textCursor().hasSelection()) << c.what;
  }
}

// At any whole pixel ratio (Wayland's output scales) the frame is one crisp line as wide as one widget
// pixel, the field right inside it, on every side: no trace of the style's own line, drawn half a pixel
// off at some ratios, nor of the face behind it.
TEST(MemoFrame, IsOneWidgetPixelOfOneColourWithTheFieldRightInside) {
  TMemo memo(nullptr);
  memo.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo.resize(60, 40);
  const QColor line =
      FrameColor(memo.palette(), memo.palette().color(QPalette::Window), memo.palette().color(QPalette::Base));
  const QColor field = memo.palette().color(QPalette::Base);
  for (const int ratio : {1, 2, 3, 4}) {
    SCOPED_TRACE("pixel ratio " + std::to_string(ratio));
    QImage image(memo.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    memo.render(&image);
    const int width = image.width();
    const int height = image.height();
    // Each side: device pixels along it, from its outer edge inward; corners apart.
    for (int along = ratio; along < std::min(width, height) - ratio; ++along) {
      const struct {
        const char* side;
        QPoint edge;
        QPoint inward;
      } sides[] = {{"top", {along, 0}, {0, 1}},
                   {"bottom", {along, height - 1}, {0, -1}},
                   {"left", {0, along}, {1, 0}},
                   {"right", {width - 1, along}, {-1, 0}}};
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
    memo.SetSelStart(0);
    memo.ScrollCaret();
    EXPECT_EQ(memo.verticalScrollBar()->value(), memo.verticalScrollBar()->minimum());
    EXPECT_GE(memo.cursorRect(QTextCursor(memo.document())).top(), 0);
  }
}

// A caret placed at the start during the update shows the box from its top at once: it is never first
// moved after the last line, which would lay out every line to scroll there, only to scroll back.
TEST(MemoCaret, PlacedAtTheStartTheLinesOutOfViewStayUnlaidOut) {
  TMemo memo(nullptr);
  memo.resize(200, 100);
  memo.show();
  memo.BeginUpdate();
  for (int i = 0; i < 100; ++i) memo.Add("line");
  memo.SetSelStart(0);
  memo.ScrollCaret();
  memo.EndUpdate();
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
    memo->SetSelStart(c.from);
    QTest::keyClick(memo.get(), c.key, c.modifiers);
    EXPECT_EQ(memo->textCursor().position(), c.to) << c.from << (c.key == Qt::Key_Right ? " right" : " left");
    EXPECT_FALSE(memo->textCursor().hasSelection());
  }
  memo->SetSelStart(0);
  QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(memo.get(), Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("We'll go"));
  QTest::keyClick(memo.get(), Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("We'll "));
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

// The fault the box keeps clear of: Qt's own insertion of data with no formats, which crashes in Qt 6.4 and
// is mended in 6.8 (the releases between are not known here).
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
  // The copy of the test program that dies makes its opener's folder before it does, and cannot remove
  // it: it makes it in a folder of this test's, which this test removes.
  const kelbast::testing::ScratchDirectory forTheCopy;
  ASSERT_FALSE(forTheCopy.Path().empty());
  const char* kept = std::getenv("TMPDIR");
  const std::optional<std::string> temporary = kept != nullptr ? std::optional<std::string>(kept) : std::nullopt;
  setenv("TMPDIR", forTheCopy.Path().c_str(), 1);
  EXPECT_DEATH(insertNothing(), "");
  if (temporary) {
    setenv("TMPDIR", temporary->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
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
  const int limit = forms::kDefaultMaxLength;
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
  memo->SetLines({Unbroken(forms::kDefaultMaxLength - 10).toStdString()});
  QTest::keyClick(memo.get(), Qt::Key_A, Qt::ControlModifier);
  Paste(QStringLiteral("replaced"));
  EXPECT_EQ(memo->toPlainText(), "replaced");
  memo->moveCursor(QTextCursor::End);
  Paste(Unbroken(forms::kDefaultMaxLength));
  EXPECT_EQ(Length(), forms::kDefaultMaxLength);
  // A character outside the basic plane is never cut in half at the limit.
  memo->SetLines({Unbroken(forms::kDefaultMaxLength - 1).toStdString()});
  memo->moveCursor(QTextCursor::End);
  Paste(QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(Length(), forms::kDefaultMaxLength - 1);
}

// What a screen reader sets as the whole text is cut at the limit too.
TEST_F(MemoInputTest, AScreenReadersWholeTextStopsAtTheLimit) {
  memo->SetLines({"12345"});
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(memo.get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->role(), QAccessible::EditableText);
  EXPECT_TRUE(box->state().multiLine);
  box->setText(QAccessible::Value, Unbroken(1 << 20));
  EXPECT_EQ(memo->toPlainText(), Unbroken(1 << 20).left(forms::kDefaultMaxLength));
}

TEST_F(MemoInputTest, TheProgramsOwnTextIsNeverCut) {
  const std::string line(std::size_t{3} * forms::kDefaultMaxLength, '-');
  memo->SetLines({line});
  EXPECT_EQ(memo->Lines(), QStringList{QString::fromStdString(line)});
  memo->Add(line);
  EXPECT_EQ(memo->Lines().size(), 2);
  EXPECT_EQ(Length(), 6 * forms::kDefaultMaxLength + 1);
}

}  // namespace
