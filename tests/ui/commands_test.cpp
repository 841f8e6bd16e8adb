// Checks the window's two commands: the search click (mouse and keys) and the credit line's open request.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

#include "startup/environment.h"
#include "tests/opener_stand_in.h"
#include "tests/qt_fixture.h"
#include "ui/credit.h"
#include "ui/form1.h"
#include "ui/shell.h"

namespace kelbast {
namespace {

using TMemoPtr = forms::TMemo*;

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>(screen::ScreenMetrics{{1, 1}, 1.0});
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  void ExpectListingsShown() {
    EXPECT_EQ(form->Memo1->Lines(), testing::ToQt(expected.tested));
    EXPECT_EQ(form->Memo2->Lines(), testing::ToQt(expected.solutions));
    EXPECT_EQ(form->Memo1->textCursor().position(), 0);
    EXPECT_FALSE(form->Memo1->textCursor().hasSelection());
    EXPECT_EQ(form->Memo1->verticalScrollBar()->value(), 0);
    EXPECT_GT(form->Memo1->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(form->Memo2->textCursor().position(), form->Memo2->document()->characterCount() - 1);
  }

  const testing::ExpectedListings expected = testing::LoadExpectedListings();
  std::unique_ptr<TForm1> form;
};

TEST_F(CommandsTest, MouseClickShowsBothListings) {
  QTest::mouseClick(form->SearchBtn, Qt::LeftButton);
  ExpectListingsShown();
  // The last tested line is there to scroll down to.
  form->Memo1->verticalScrollBar()->setValue(form->Memo1->verticalScrollBar()->maximum());
  EXPECT_EQ(form->Memo1->Lines().back(), "#84: 504=XXX,XXX,000  No");
}

// The tested listing is shown from its top at once. Moving the caret after its last line on the way
// would lay out every line to scroll there, only to scroll back; untouched, Qt lays out the lines in view
// and a boxful at the end, to size the scroll bar, and the rest only when they are scrolled to.
TEST_F(CommandsTest, ClickLeavesTheTestedLinesOutOfViewUnlaidOut) {
  QTest::mouseClick(form->SearchBtn, Qt::LeftButton);
  ExpectListingsShown();
  const QTextDocument* text = form->Memo1->document();
  const QTextBlock middle = text->findBlockByNumber(text->blockCount() / 2);
  ASSERT_NE(middle.layout(), nullptr);
  EXPECT_EQ(middle.layout()->lineCount(), 0) << "the middle of the tested listing was laid out unseen";
}

TEST_F(CommandsTest, ListingLinesFitTheirBoxesWithoutWrapping) {
  QTest::mouseClick(form->SearchBtn, Qt::LeftButton);
  QApplication::processEvents();
  for (const TMemoPtr memo : {form->Memo1, form->Memo2}) {
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
      // Lines out of view are laid out only when asked for; asking lays them out at the box's width.
      memo->document()->documentLayout()->blockBoundingRect(block);
      ASSERT_NE(block.layout(), nullptr);
      EXPECT_EQ(block.layout()->lineCount(), 1)
          << memo->objectName().toStdString() << ": " << block.text().toStdString();
    }
  }
}

// Space, the main Enter key, and the keypad's Enter, which comes with the keypad modifier.
const std::pair<Qt::Key, Qt::KeyboardModifiers> kActivationKeys[] = {
    {Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};

TEST_F(CommandsTest, KeysOnTheFocusedButtonSearchToo) {
  for (const auto& [key, modifiers] : kActivationKeys) {
    SCOPED_TRACE(key);
    form->Memo1->SetLines({"typed"});
    form->SearchBtn->setFocus();
    QTest::keyClick(form->SearchBtn, key, modifiers);
    ExpectListingsShown();
  }
  // Other modified keys stay the button's ordinary keys.
  form->Memo1->SetLines({"typed"});
  QTest::keyClick(form->SearchBtn, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(form->Memo1->Lines(), QStringList{"typed"});
}

TEST_F(CommandsTest, SearchTellsScreenReadersWhatTheBoxesNowHoldAndKeepsTheFocus) {
  QTest::keyClick(form->SearchBtn, Qt::Key_Space);
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
  QAccessibleInterface* last = window->child(window->childCount() - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->role(), QAccessible::Notification);
  EXPECT_EQ(last->text(QAccessible::Name), "84 arrangements tested, 2 solutions");
  EXPECT_EQ(QApplication::focusWidget(), form->SearchBtn);
  EXPECT_EQ(form->SearchBtn->text(), "SearchBtn");
}

TEST_F(CommandsTest, SecondClickGivesTheSameBoxesWhateverWasTyped) {
  QTest::mouseClick(form->SearchBtn, Qt::LeftButton);
  form->Memo1->setFocus();
  QTest::keyClicks(form->Memo1, "scribbled over");
  form->Memo2->setFocus();
  QTest::keyClicks(form->Memo2, "and here");
  form->Memo2->moveCursor(QTextCursor::Start);
  ASSERT_NE(form->Memo1->Lines(), testing::ToQt(expected.tested));
  QTest::mouseClick(form->SearchBtn, Qt::LeftButton);
  ExpectListingsShown();
}

TEST_F(CommandsTest, CreditLineOpensTheConfiguredAddress) {
  const testing::OpenerStandIn& opener = testing::ApplicationOpener();
  opener.Clear();
  QTest::mouseClick(form->StaticText1, Qt::LeftButton, {}, QPoint(3, 3));  // anywhere along its width
  form->StaticText1->setFocus();
  for (const auto& [key, modifiers] : kActivationKeys) QTest::keyClick(form->StaticText1, key, modifiers);
  QAccessibleInterface* link = QAccessible::queryAccessibleInterface(form->StaticText1);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->role(), QAccessible::Link);
  ASSERT_NE(link->actionInterface(), nullptr);
  EXPECT_TRUE(link->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
  link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

  const std::vector<testing::OpenerCall> calls = opener.Calls(5);
  ASSERT_EQ(calls.size(), 5);
  for (const testing::OpenerCall& call : calls) EXPECT_EQ(call.arguments, QStringList{QString(kHomeUrl)});
  EXPECT_EQ(form->Memo1->Lines().size(), 20);
}

TEST_F(CommandsTest, FailedOpenChangesNothing) {
  const testing::OpenerStandIn& opener = testing::ApplicationOpener();
  opener.SetRunnable(false);
  ASSERT_FALSE(shell::ShellOpen(kHomeUrl, startup::UserEnvironment())) << "the opener can still be started";
  QTest::mouseClick(form->SearchBtn, Qt::LeftButton);
  form->Memo2->setFocus();
  QTest::keyClicks(form->Memo2, "typed");
  const QStringList memo1 = form->Memo1->Lines();
  const QStringList memo2 = form->Memo2->Lines();
  const int caret = form->Memo2->textCursor().position();
  QTest::mouseClick(form->StaticText1, Qt::LeftButton);
  opener.SetRunnable(true);
  EXPECT_EQ(form->Memo1->Lines(), memo1);
  EXPECT_EQ(form->Memo2->Lines(), memo2);
  EXPECT_EQ(form->Memo2->textCursor().position(), caret);
  EXPECT_EQ(QApplication::focusWidget(), form->Memo2);
}

}  // namespace
}  // namespace kelbast
