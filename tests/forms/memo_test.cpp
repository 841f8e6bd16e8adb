// Checks the text box: its lines, added one at a time or in one update, and what it does with hostile input:
// empty clipboards, huge pastes and drops, endless typing.
#include "forms/memo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>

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
  memo.Clear();
  EXPECT_TRUE(memo.Lines().isEmpty());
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
    QApplication::setActiveWindow(memo.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(memo.get()));
    memo->setFocus();
  }

  int Length() const { return memo->document()->characterCount() - 1; }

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

TEST_F(MemoInputTest, TheProgramsOwnTextIsNeverCut) {
  const std::string line(std::size_t{3} * forms::kDefaultMaxLength, '-');
  memo->SetLines({line});
  EXPECT_EQ(memo->Lines(), QStringList{QString::fromStdString(line)});
  memo->Add(line);
  EXPECT_EQ(memo->Lines().size(), 2);
  EXPECT_EQ(Length(), 6 * forms::kDefaultMaxLength + 1);
}

}  // namespace
