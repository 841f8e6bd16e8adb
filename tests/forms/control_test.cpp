// Checks what all controls share: the accessibility interface chosen by the control's type, fonts and colours.
#include "forms/control.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontInfo>
#include <QKeySequence>
#include <QTest>

#include <set>

#include "forms/image.h"
#include "forms/panel.h"
#include "forms/static_text.h"

namespace forms {
namespace {

// Kinds made for a program of their own, whose class names the form layer has never heard of.
class TCreditLine : public TStaticText {
  Q_OBJECT

 public:
  using TStaticText::TStaticText;
};

// Q_OBJECT gives the kind a class name of its own in its meta-object; without it className() would
// answer with the base's name, and the test would not meet an unfamiliar one.
class TPhoto : public TImage {
  Q_OBJECT

 public:
  using TImage::TImage;
};

// The label and the text are of one class and differ only in the connection to clicked, so the
// role must follow from both the type and whether a handler is connected.
TEST(Control, ScreenReadersLearnTheRoleFromTheControlsType) {
  QObject context;
  TStaticText label(nullptr);
  TStaticText text(nullptr);
  QObject::connect(&text, &TStaticText::clicked, &context, [] {});
  TCreditLine credit(nullptr);
  QObject::connect(&credit, &TStaticText::clicked, &context, [] {});
  TImage image(nullptr);
  TPhoto photo(nullptr);
  TPanel panel(nullptr);
  const struct {
    QWidget* widget;
    QAccessible::Role role;
  } cases[] = {
      {&label, QAccessible::StaticText},  // no click handler: nothing to follow
      {&text, QAccessible::Link},        {&credit, QAccessible::Link}, {&image, QAccessible::Graphic},
      {&photo, QAccessible::Graphic},    {&panel, QAccessible::Pane},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget->metaObject()->className());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
  }
}

TEST(Control, ALinksKeyBindingsAreTheKeysThatPressIt) {
  QObject context;
  int clicks = 0;
  TStaticText link(nullptr);
  QObject::connect(&link, &TStaticText::clicked, &context, [&clicks] { ++clicks; });
  QAccessibleActionInterface* action = QAccessible::queryAccessibleInterface(&link)->actionInterface();
  ASSERT_NE(action, nullptr);
  ASSERT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
  // Gathered as a set, so the order in which the bindings are listed does not matter.
  std::set<int> keys;
  for (const QString& binding : action->keyBindingsForAction(QAccessibleActionInterface::pressAction())) {
    SCOPED_TRACE(binding.toStdString());
    // Bindings are read as native text, the form shown to users, in which key names may be
    // translated.
    const QKeySequence sequence = QKeySequence::fromString(binding, QKeySequence::NativeText);
    // Only the first key of a sequence is pressed below, so a binding of several keys in a row
    // must stop the test here.
    ASSERT_EQ(sequence.count(), 1);
    // Taken afresh for each binding, so each must click exactly once: the first moves the count
    // from 0 to 1, the second from 1 to 2.
    const int before = clicks;
    QTest::keyClick(&link, sequence[0].key(), sequence[0].keyboardModifiers());
    EXPECT_EQ(clicks, before + 1);
    keys.insert(sequence[0].key());
  }
  // The loop passes over an empty list without a check; this catches a missing binding as well as
  // an extra one.
  EXPECT_EQ(keys, (std::set<int>{Qt::Key_Return, Qt::Key_Space}));

  TStaticText label(nullptr);
  QAccessibleActionInterface* none = QAccessible::queryAccessibleInterface(&label)->actionInterface();
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->actionNames().isEmpty()) << "a text with no click handler has nothing to press";
}

TEST(Control, FontFollowsTheScreenAndColourTheDefinition) {
  // Read from an untouched panel, since the default text colour depends on the platform's palette.
  const QColor windowText = TPanel(nullptr).palette().color(QPalette::WindowText);
  const struct {
    // The pair scales the font height as a fraction: 18 * 20 / 16 is 22.5, and 1 / 1 leaves 18.
    screen::ScreenMetrics metrics;
    Color color;
    int pixels;
    QColor text;
  } cases[] = {
      {{{1, 1}, 1.0}, Color::Blue, 18, QColor(0, 0, 255)},
      {{{20, 16}, 1.0}, Color::Blue, 22, QColor(0, 0, 255)},  // rounded down, as 22.5 would outgrow its box
      {{{1, 1}, 1.0}, Color::WindowText, 18, windowText},
  };
  for (const auto& c : cases) {
    // A new panel each round, so no font or palette carries over from the case before.
    TPanel panel(nullptr);
    ApplyFont(&panel, {.name = "Arial", .height = 18, .bold = true, .color = c.color}, c.metrics);
    // QFontInfo tells the size of the font actually matched, where QFont would only repeat the one
    // requested.
    EXPECT_EQ(QFontInfo(panel.font()).pixelSize(), c.pixels);
    EXPECT_TRUE(panel.font().bold());
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), c.text);
    EXPECT_EQ(panel.palette().color(QPalette::ButtonText), c.text);
  }
}

}  // namespace
}  // namespace forms

#include "control_test.moc"
