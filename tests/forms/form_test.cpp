// Checks the form's loader on a small definition of its own: parents, alignment, tab order, clicks and what
// screen readers are told.
#include "forms/form.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QTest>

#include <string>
#include <vector>

#include "forms/button.h"
#include "forms/memo.h"
#include "forms/panel.h"
#include "forms/static_text.h"
#include "tests/qt_print.h"

namespace forms {
namespace {

// A form filled by the loader under test. Its public members are the targets that Bind names in
// the definition, and its two handlers write to clicks, so a test can read back which controls
// were made and which clicks arrived.
class TestForm : public TForm {
 public:
  // Loading is finished when the constructor returns, so tests read the members straight away,
  // even on a form that is never shown. The definition is often a temporary that dies right after
  // this call.
  explicit TestForm(const FormDefinition& definition) { Load(definition, screen::ScreenMetrics{}); }

  // Records both the handler and the sender, so a click wired to the wrong handler or passing the
  // wrong sender gives a different string: a click on First gives "FirstClick by First".
  void FirstClick(QObject* sender) { clicks.push_back("FirstClick by " + sender->objectName().toStdString()); }
  void CreditClick(QObject* sender) { clicks.push_back("CreditClick by " + sender->objectName().toStdString()); }

  // These start null so that a control the loader fails to bind is found by a null check instead
  // of a wild pointer.
  TPanel* Panel = nullptr;
  TButton* Last = nullptr;
  TButton* First = nullptr;
  TButton* Second = nullptr;
  TMemo* Box = nullptr;
  TStaticText* Status = nullptr;
  TStaticText* Credit = nullptr;
  std::vector<std::string> clicks;
};

// A panel filling what the two bottom-aligned texts leave; in the panel two buttons tied in tab order
// after a third, and a box with no click handler.
FormDefinition Definition() {
  // Of the 300 pixels of height the two bottom texts take 20 and 30, which leaves 250 for the
  // panel.
  FormDefinition form{
      .name = "Test", .caption = "Test", .clientWidth = 400, .clientHeight = 300, .font = {"Arial", 13}};
  // The order of entries matters. Status comes before Credit, so it gets the lowest strip and
  // Credit lies on top of it, while the panel takes the rest although it is listed first. Last is
  // listed before First and Second but ranks after them, so tab order cannot pass by simply
  // following the list.
  form.controls = {
      {.control = Bind<&TestForm::Panel>,
       .name = "Panel",
       .align = Align::Client,
       .tabOrder = 0,
       .controls =
           {
               {.control = Bind<&TestForm::Last>, .name = "Last", .width = 80, .height = 20, .tabOrder = 1},
               {.control = Bind<&TestForm::First, &TestForm::FirstClick>,
                .name = "First",
                .top = 30,
                .width = 80,
                .height = 20,
                .tabOrder = 0},
               {.control = Bind<&TestForm::Second>,
                .name = "Second",
                .top = 60,
                .width = 80,
                .height = 20,
                .tabOrder = 0},
               {.control = Bind<&TestForm::Box>, .name = "Box", .top = 90, .width = 200, .height = 100, .tabOrder = 2},
           }},
      {.control = Bind<&TestForm::Status>, .name = "Status", .height = 20, .align = Align::Bottom},
      {.control = Bind<&TestForm::Credit, &TestForm::CreditClick>,
       .name = "Credit",
       .height = 30,
       .align = Align::Bottom,
       .tabOrder = 1,
       .caption = "credit"},
  };
  return form;
}

// Searches depth first, a control before its own children, so the first match wins if a name
// occurs twice. The pointer goes into the caller's vectors and holds until one of them is changed
// in size; null means no match.
ControlDefinition* Find(std::vector<ControlDefinition>& controls, const std::string& name) {
  for (ControlDefinition& control : controls) {
    if (control.name == name) return &control;
    if (ControlDefinition* inside = Find(control.controls, name)) return inside;
  }
  return nullptr;
}

// A missing name is recorded as a failure without ending the test, and the first control is
// returned so that the caller still has a valid reference. The form must therefore have at least
// one control.
ControlDefinition& Named(FormDefinition& form, const std::string& name) {
  ControlDefinition* found = Find(form.controls, name);
  if (found == nullptr) {
    ADD_FAILURE() << "no control " << name;
    return form.controls.front();
  }
  return *found;
}

TEST(Form, MakesEachControlInItsParentAndMember) {
  const TestForm form(Definition());
  for (const QWidget* control : std::initializer_list<const QWidget*>{form.Panel, form.Last, form.First, form.Second,
                                                                      form.Box, form.Status, form.Credit}) {
    // Stops the test here, since the checks below go through these pointers.
    ASSERT_NE(control, nullptr);
  }
  EXPECT_EQ(form.First->objectName(), "First");
  EXPECT_EQ(form.First->parent(), form.Panel);
  EXPECT_EQ(form.Credit->parent(), &form);
}

TEST(Form, BottomControlsStackInOrderAndTheClientFillsTheRest) {
  TestForm form(Definition());
  // Shown first, because Qt holds back the resize event of a hidden widget until it is shown, and
  // the geometry is checked right after each resize.
  form.show();
  // At 400x300 Status starts at y 280, Credit at 250, and the panel is 250 high. At 250x120 they
  // are 100, 70 and 70, so Box, which ends at y 190, reaches past the panel and must still not
  // shrink.
  for (const QSize size : {QSize(400, 300), QSize(250, 120)}) {
    SCOPED_TRACE(size.width());
    form.resize(size);
    EXPECT_EQ(form.Status->geometry(), QRect(0, size.height() - 20, size.width(), 20));
    EXPECT_EQ(form.Credit->geometry(), QRect(0, size.height() - 50, size.width(), 30));
    EXPECT_EQ(form.Panel->geometry(), QRect(0, 0, size.width(), size.height() - 50));
    EXPECT_EQ(form.Box->geometry(), QRect(0, 90, 200, 100)) << "aligned to nothing: keeps its place and size";
  }
}

// An aligned control's text is fitted to the width it is shown at, which its container gives it, not to the
// width its definition gives: a credit line drawn narrow keeps its font across the window's width.
TEST(Form, AnAlignedControlsFontIsFittedToTheWidthItGets) {
  FormDefinition definition = Definition();
  // A reference into the definition's own vector, so the edits below change what is loaded.
  ControlDefinition& credit = Named(definition, "Credit");
  credit.width = 60;
  credit.caption = "a credit line";
  const TestForm form(definition);
  // The form is never shown, so the client width of 400 must already have reached the control
  // during loading.
  EXPECT_EQ(form.Credit->width(), 400);
  EXPECT_EQ(QFontInfo(form.Credit->font()).pixelSize(), 13);
}

TEST(Form, TabOrderTiesKeepTheOrderOfDefinition) {
  TestForm form(Definition());
  form.show();
  form.activateWindow();
  // Without an active window the application has no focus widget, and the checks below would have
  // nothing to start from.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), form.First) << "the first in the tab order has the focus at start";
  // Status has no place in the tab order; the panel stands for its controls.
  const QWidget* expected[] = {form.Second, form.Last, form.Box, form.Credit, form.First};
  for (const QWidget* next : expected) {
    // The key goes to whichever control has the focus now, so each press moves one step. The step
    // from Box to Credit also shows that Tab leaves the text box instead of being typed into it,
    // and the last step wraps round to First.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

TEST(Form, ManyTiesInTabOrderKeepTheOrderOfDefinition) {
  // Enough controls that an unstable sort would reorder equal ranks.
  FormDefinition definition{.name = "Many", .clientWidth = 400, .clientHeight = 400, .font = {"Arial", 13}};
  // 7 leaves 1 when divided by 3, so the ranks run 0, 1, 2, 0 and so on: 14 controls share rank 0,
  // and 13 each share ranks 1 and 2.
  for (int i = 0; i < 40; ++i) {
    // Each one held by the same member in turn: only the order matters here.
    definition.controls.push_back({.control = Bind<&TestForm::Last>,
                                   .name = "B" + std::to_string(i),
                                   .top = i * 10,
                                   .width = 50,
                                   .height = 10,
                                   .tabOrder = (i * 7) % 3});
  }
  TestForm form(definition);
  // A stable sort written out by hand: by rank, then by position in the definition, giving B0, B3,
  // up to B39, then B1, B4 and so on.
  std::vector<std::string> expected;
  for (int rank = 0; rank < 3; ++rank) {
    for (int i = 0; i < 40; ++i) {
      if ((i * 7) % 3 == rank) expected.push_back("B" + std::to_string(i));
    }
  }
  std::vector<std::string> chain;
  // Starts at the first expected control, so it does not matter where the form itself stands in
  // the circular focus chain. The chain also holds widgets that take no focus, so a stray one
  // between the buttons would show up as a mismatch.
  QWidget* widget = form.findChild<QWidget*>(QString::fromStdString(expected.front()));
  for (std::size_t i = 0; i < expected.size(); ++i, widget = widget->nextInFocusChain()) {
    chain.push_back(widget->objectName().toStdString());
  }
  EXPECT_EQ(chain, expected);
}

TEST(Form, ScreenReadersFindAWindowOfControlsThatSayWhatTheyAre) {
  TestForm form(Definition());
  const struct {
    QWidget* widget;
    QAccessible::Role role;
  } cases[] = {
      // A window whose focus screen readers follow, not a filler; the panel a panel, not a frame of its own.
      {&form, QAccessible::Window},          {form.Panel, QAccessible::Pane},        {form.First, QAccessible::Button},
      {form.Box, QAccessible::EditableText}, {form.Status, QAccessible::StaticText}, {form.Credit, QAccessible::Link},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget->objectName().toStdString());
    // Qt owns and caches the interface, so the test does not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
  }
  const QAccessible::State box = QAccessible::queryAccessibleInterface(form.Box)->state();
  EXPECT_TRUE(box.multiLine && box.editable);

  // Screen readers present the focus only inside the active window.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  EXPECT_FALSE(window->state().active);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // The same interface is asked again, so the state must follow the window and not be kept from
  // the first query.
  EXPECT_TRUE(window->state().active);
}

TEST(Form, AnnouncementsReachScreenReadersAsANotificationOfTheWindow) {
  TestForm form(Definition());
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
  // The count before any announcement is also the index at which the notification must appear,
  // after the real children.
  const int controls = window->childCount();
  const qsizetype widgets = form.findChildren<QWidget*>().size();
  // The second message must take the place of the first: the child count stays one above the start
  // instead of growing to two.
  for (const QString& text : {QStringLiteral("first message"), QStringLiteral("second message")}) {
    SCOPED_TRACE(text.toStdString());
    form.Announce(text);
    ASSERT_EQ(window->childCount(), controls + 1) << "one notification, the last message's";
    QAccessibleInterface* notification = window->child(controls);
    ASSERT_NE(notification, nullptr);
    EXPECT_EQ(notification->role(), QAccessible::Notification);
    EXPECT_EQ(notification->text(QAccessible::Name), text);
    EXPECT_FALSE(notification->state().invisible);
    // Screen readers walk the tree both ways, so the notification must be found from the window
    // and lead back to it.
    EXPECT_EQ(window->indexOfChild(notification), controls);
    EXPECT_EQ(notification->parent()->object(), &form);
  }
  EXPECT_EQ(form.findChildren<QWidget*>().size(), widgets) << "nothing new on screen";
}

TEST(Form, ClickFiresOnlyWhenPressedAndReleasedInside) {
  struct Case {
    const char* control;
    QPoint press, release;
    bool fires;
  };
  // Points are relative to the control. First is 20 high and Credit 30, so y 40 is below either,
  // and x -5 is left of both.
  const Case cases[] = {
      {"First", {5, 5}, {6, 6}, true},   {"First", {5, 5}, {-5, 5}, false},  {"First", {5, 5}, {5, 40}, false},
      {"Credit", {5, 5}, {6, 6}, true},  {"Credit", {5, 5}, {-5, 5}, false}, {"Credit", {5, 5}, {5, 40}, false},
      {"Status", {5, 5}, {6, 6}, false},  // no handler: a click does nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + (c.fires ? " inside" : " outside"));
    // A new form for each case, so clicks starts empty and no press is left over from the case
    // before.
    TestForm form(Definition());
    form.show();
    QWidget* control = form.findChild<QWidget*>(c.control);
    ASSERT_NE(control, nullptr);
    QTest::mousePress(control, Qt::LeftButton, {}, c.press);
    // The release goes to the control that was pressed even when the point is outside it, as Qt
    // delivers it while the mouse button is held.
    QTest::mouseRelease(control, Qt::LeftButton, {}, c.release);
    // Built from the control's name to match what the handlers record: "Credit" gives "CreditClick
    // by Credit". Where nothing should fire, the list must stay empty.
    const std::vector<std::string> expected =
        c.fires ? std::vector<std::string>{std::string(c.control) + "Click by " + c.control}
                : std::vector<std::string>{};
    EXPECT_EQ(form.clicks, expected);
  }
}

}  // namespace
}  // namespace forms
