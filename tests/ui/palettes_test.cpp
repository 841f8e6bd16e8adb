// Checks the window's pixels on light, dark and high-contrast palettes: the credit line reads against the
// face, and every box's frame stands out against the face or the box's inside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/colors.h"
#include "forms/focus.h"
#include "ui/form1.h"

namespace kelbast {
namespace {

using forms::ContrastRatio;

QPalette FusionsOwn() {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion->standardPalette();
}

// A palette from the colours of its roles, as desktops' colour schemes list them.
QPalette Scheme(const std::vector<std::pair<QPalette::ColorRole, const char*>>& roles) {
  QPalette palette = FusionsOwn();
  for (const auto& [role, color] : roles) palette.setColor(role, QColor(color));
  return palette;
}

struct Palette {
  const char* name;
  QPalette palette;
  bool light;
};

std::vector<Palette> Palettes() {
  return {
      {"Fusion's light palette", FusionsOwn(), true},
      // qt6ct's "darker" colour scheme.
      {"a dark palette",
       Scheme({{QPalette::WindowText, "#ffffff"},
               {QPalette::Button, "#424245"},
               {QPalette::Light, "#979797"},
               {QPalette::Midlight, "#5e5c5b"},
               {QPalette::Dark, "#302f2e"},
               {QPalette::Mid, "#4a4947"},
               {QPalette::Text, "#ffffff"},
               {QPalette::ButtonText, "#ffffff"},
               {QPalette::Base, "#3d3d3d"},
               {QPalette::Window, "#222020"},
               {QPalette::Shadow, "#e7e4e0"},
               {QPalette::Highlight, "#12608a"},
               {QPalette::Link, "#0986d3"}}),
       false},
      // The GTK dark theme (Adwaita's) as Qt's GTK platform theme gives it, on Debian 12 and on Debian 13.
      {"the GTK dark theme of Debian 12",
       Scheme({{QPalette::WindowText, "#ffffff"},
               {QPalette::Button, "#323232"},
               {QPalette::Text, "#ffffff"},
               {QPalette::ButtonText, "#ffffff"},
               {QPalette::Base, "#242424"},
               {QPalette::Window, "#323232"},
               {QPalette::Highlight, "#308cc6"}}),
       false},
      {"the GTK dark theme of Debian 13",
       Scheme({{QPalette::WindowText, "#ffffff"},
               {QPalette::Button, "#323232"},
               {QPalette::Light, "#3e3e3e"},
               {QPalette::Midlight, "#383838"},
               {QPalette::Dark, "#2c2c2c"},
               {QPalette::Mid, "#383838"},
               {QPalette::Text, "#ffffff"},
               {QPalette::ButtonText, "#ffffff"},
               {QPalette::Base, "#323232"},
               {QPalette::Window, "#323232"},
               {QPalette::Shadow, "#020202"},
               {QPalette::Highlight, "#15539e"},
               {QPalette::HighlightedText, "#ffffff"},
               {QPalette::Link, "#308cc6"}}),
       false},
      // White on black, whose shades are all black but its lightest.
      {"a high-contrast palette",
       Scheme({{QPalette::WindowText, "#ffffff"},
               {QPalette::Button, "#000000"},
               {QPalette::Light, "#ffffff"},
               {QPalette::Midlight, "#000000"},
               {QPalette::Dark, "#000000"},
               {QPalette::Mid, "#000000"},
               {QPalette::Text, "#ffffff"},
               {QPalette::ButtonText, "#ffffff"},
               {QPalette::Base, "#000000"},
               {QPalette::Window, "#000000"},
               {QPalette::Shadow, "#000000"},
               {QPalette::Highlight, "#1aebff"},
               {QPalette::Link, "#ffff00"}}),
       false},
  };
}

// The colour of the pixel within `area` that stands out most against `background`.
QColor MostContrasting(const QImage& image, const QRect& area, const QColor& background) {
  QColor best = background;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (ContrastRatio(pixel, background) > ContrastRatio(best, background)) best = pixel;
    }
  }
  return best;
}

// On each palette, whether the window opens on it or the desktop turns to it while the window is open.
TEST(Palettes, TheCreditLineReadsAndEveryFrameStandsOut) {
  const QPalette original = QApplication::palette();
  for (const Palette& p : Palettes()) {
    for (const bool switched : {false, true}) {
      SCOPED_TRACE(std::string(p.name) + (switched ? ", switched to while open" : ""));
      QApplication::setPalette(switched ? FusionsOwn() : p.palette);
      TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
      form.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
      if (switched) {
        QApplication::setPalette(p.palette);
        QApplication::processEvents();
      }
      const QImage image = form.grab().toImage();

      const QRect credit = form.StaticText1->geometry();
      const QColor face = image.pixelColor(credit.left() + 2, credit.top() + 2);
      const QColor text = MostContrasting(image, credit, face);
      EXPECT_GE(ContrastRatio(text, face), 4.5) << text.name().toStdString();
      // Where blue reads, the credit line is the blue it was designed in.
      if (p.light) {
        EXPECT_EQ(text, QColor(0, 0, 255));
      }

      for (const QWidget* box : {static_cast<const QWidget*>(form.Memo1), static_cast<const QWidget*>(form.Memo2)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QRect r(box->mapTo(&form, QPoint(0, 0)), box->size());
        const QColor around = image.pixelColor(r.center().x(), r.top() - 3);
        const QColor inside = image.pixelColor(r.left() + 4, r.bottom() - 4);
        const QPoint sides[] = {{r.center().x(), r.top()},
                                {r.center().x(), r.bottom()},
                                {r.left(), r.center().y()},
                                {r.right(), r.center().y()}};
        for (const QPoint& side : sides) {
          const QColor line = image.pixelColor(side);
          EXPECT_GE(std::max(ContrastRatio(line, around), ContrastRatio(line, inside)), 3.0)
              << "the frame at " << side.x() << "," << side.y() << " is " << line.name().toStdString() << " between "
              << around.name().toStdString() << " and " << inside.name().toStdString();
        }
        // The box's own text reads against its inside.
        const QRect firstLine(r.left() + 3, r.top() + 2, r.width() / 2, form.Memo1->fontMetrics().height());
        const QColor written = MostContrasting(image, firstLine, inside);
        EXPECT_GE(ContrastRatio(written, inside), 4.5) << written.name().toStdString();
      }
    }
  }
  QApplication::setPalette(original);
}

// Where a control's ring stands: the middle of the ring's top side, in the window's pixels.
QPoint OnRing(const QWidget* control, const QWidget* window) {
  const forms::FocusRing ring = forms::RingFor(control);
  const QRect r(control->mapTo(window, QPoint(0, 0)), control->size());
  return {r.center().x(), qFloor(r.top() - ring.gap - ring.width / 2)};
}

// On each palette: focused with the mouse, no control shows a ring; once Tab has moved the focus, the
// control it reaches shows one that stands out against its look before and against the face beside it,
// and the control it left shows none. The credit line shows its text on the focus colour. Each of these
// palettes leaves room for margin past the floors of 3:1 and 4.5:1: the ring stands out at 3.5:1 and the
// focused text reads at 5:1.
TEST(Palettes, TheFocusStandsOutOnceTheKeyboardHasMovedIt) {
  const QPalette original = QApplication::palette();
  for (const Palette& p : Palettes()) {
    SCOPED_TRACE(p.name);
    QApplication::setPalette(p.palette);
    TForm1 form(screen::ScreenMetrics{{1, 1}, 1.0});
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.SearchBtn->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const QImage before = form.grab().toImage();
    // Each stop of the tab order, from Memo1 round to SearchBtn, and the window as it then looks.
    std::vector<std::pair<QWidget*, QImage>> stops;
    for (QWidget* control : std::initializer_list<QWidget*>{form.Memo1, form.Memo2, form.StaticText1, form.SearchBtn}) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QApplication::processEvents();
      ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
      stops.emplace_back(control, form.grab().toImage());
    }
    for (std::size_t i = 0; i < stops.size(); ++i) {
      const auto& [control, focused] = stops[i];
      SCOPED_TRACE(control->objectName().toStdString());
      const QImage& next = stops[(i + 1) % stops.size()].second;
      if (control == form.StaticText1) {
        // Behind the text, just left of where it starts; the text itself reads on it.
        const QRect r = control->geometry();
        const QPoint behind(
            r.left() + (r.width() - control->fontMetrics().horizontalAdvance(form.StaticText1->text())) / 2 - 1,
            r.center().y());
        const QColor colour = focused.pixelColor(behind);
        EXPECT_GE(ContrastRatio(colour, before.pixelColor(behind)), 3.5) << colour.name().toStdString();
        EXPECT_EQ(next.pixelColor(behind), before.pixelColor(behind)) << "nothing left behind the text once left";
        const QColor text = MostContrasting(focused, r, colour);
        EXPECT_GE(ContrastRatio(text, colour), 5.0)
            << text.name().toStdString() << " on " << colour.name().toStdString();
        continue;
      }
      const QPoint ring = OnRing(control, &form);
      const QPoint beside = ring - QPoint(0, qCeil(forms::RingFor(control).width));
      const QColor colour = focused.pixelColor(ring);
      EXPECT_EQ(before.pixelColor(ring), before.pixelColor(beside)) << "no ring while the mouse gave the focus";
      EXPECT_GE(ContrastRatio(colour, before.pixelColor(ring)), 3.5) << colour.name().toStdString();
      EXPECT_GE(ContrastRatio(colour, focused.pixelColor(beside)), 3.5);
      EXPECT_EQ(next.pixelColor(ring), before.pixelColor(ring)) << "no ring once the focus has left";
    }
  }
  QApplication::setPalette(original);
}

}  // namespace
}  // namespace kelbast
