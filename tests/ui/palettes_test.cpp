// Checks the window's pixels on light, dark and high-contrast palettes: the credit line reads against the
// face, and every box's frame stands out against the face or the box's inside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "forms/colors.h"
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
               {QPalette::Link, "#0986d3"}}),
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
      EXPECT_GE(ContrastRatio(text, face), forms::kTextContrast) << text.name().toStdString();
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
          EXPECT_GE(std::max(ContrastRatio(line, around), ContrastRatio(line, inside)), forms::kLineContrast)
              << "the frame at " << side.x() << "," << side.y() << " is " << line.name().toStdString() << " between "
              << around.name().toStdString() << " and " << inside.name().toStdString();
        }
        // The box's own text reads against its inside.
        const QRect firstLine(r.left() + 3, r.top() + 2, r.width() / 2, form.Memo1->fontMetrics().height());
        const QColor written = MostContrasting(image, firstLine, inside);
        EXPECT_GE(ContrastRatio(written, inside), forms::kTextContrast) << written.name().toStdString();
      }
    }
  }
  QApplication::setPalette(original);
}

}  // namespace
}  // namespace kelbast
