// Checks what all controls share: the accessibility interface chosen by the control's type, fonts and colours.
#include "forms/control.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontInfo>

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

class TPhoto : public TImage {
  Q_OBJECT

 public:
  using TImage::TImage;
};

TEST(Control, ScreenReadersLearnTheRoleFromTheControlsType) {
  TStaticText text(nullptr);
  TCreditLine credit(nullptr);
  TImage image(nullptr);
  TPhoto photo(nullptr);
  TPanel panel(nullptr);
  const struct {
    QWidget* widget;
    QAccessible::Role role;
  } cases[] = {
      {&text, QAccessible::Link},     {&credit, QAccessible::Link}, {&image, QAccessible::Graphic},
      {&photo, QAccessible::Graphic}, {&panel, QAccessible::Pane},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget->metaObject()->className());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(c.widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), c.role);
  }
}

TEST(Control, FontFollowsTheScreenAndColourTheDefinition) {
  const QColor windowText = TPanel(nullptr).palette().color(QPalette::WindowText);
  const struct {
    ScreenMetrics metrics;
    Color color;
    int pixels;
    QColor text;
  } cases[] = {
      {{{1, 1}, 1.0}, Color::Blue, 18, QColor(0, 0, 255)},
      {{{20, 16}, 1.0}, Color::Blue, 22, QColor(0, 0, 255)},  // rounded down, as 22.5 would outgrow its box
      {{{1, 1}, 1.0}, Color::WindowText, 18, windowText},
  };
  for (const auto& c : cases) {
    TPanel panel(nullptr);
    ApplyFont(&panel, {.name = "Arial", .height = 18, .bold = true, .color = c.color}, c.metrics);
    EXPECT_EQ(QFontInfo(panel.font()).pixelSize(), c.pixels);
    EXPECT_TRUE(panel.font().bold());
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), c.text);
    EXPECT_EQ(panel.palette().color(QPalette::ButtonText), c.text);
  }
}

}  // namespace
}  // namespace forms

#include "control_test.moc"
