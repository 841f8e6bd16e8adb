// Checks which installed family stands in for a named one, and the text heights the scaling rule reads.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "screen/fonts.h"

namespace {

TEST(InstalledFamily, IsTheFamilyItselfOrItsFirstInstalledStandInOrNothing) {
  QFont::insertSubstitutions(
      QStringLiteral("Kelbast Absent Sans"),
      {QStringLiteral("Kelbast Absent Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
  const struct {
    const char* named;
    const char* installed;
  } cases[] = {
      {"Liberation Sans", "Liberation Sans"},  // installed: itself
      {"liberation sans", "Liberation Sans"},  // installed, spelt as the font spells it
      {"Kelbast Absent Sans", "DejaVu Sans"},  // the first stand-in that is installed
      {"Kelbast Absent Serif", ""},            // missing, with no stand-in at all
  };
  for (const auto& c : cases) {
    EXPECT_EQ(screen::InstalledFamily(QString::fromLatin1(c.named)).toStdString(), c.installed) << c.named;
  }
}

// The scaling rule reads the base font's height at the screen's size, whatever that comes to: a size of
// nothing or less is no font (Qt would warn of it), and a scalable family's height grows with its size.
TEST(TextHeights, AreNoneBelowOnePixelAndGrowWithTheSize) {
  static int warnings = 0;
  warnings = 0;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++warnings; });
  for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
    screen::TextHeights heights;
    for (const int pixels : {0, -1, -1000000}) EXPECT_EQ(heights(family, pixels), 0) << family << pixels;
    int last = 0;
    for (int pixels = 1; pixels <= 200; ++pixels) {
      const int height = heights(family, pixels);
      EXPECT_GE(height, std::max(last, 1)) << family << " at " << pixels << " pixels";
      last = height;
    }
  }
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, 0);
}

// The face loaded at the first size asked and re-sized must give every size the height that a font loaded
// at that size gives, or windows would open at another size. The sizes come in an order that starts
// anywhere and switches family on the way.
TEST(TextHeights, AreThoseOfAFontLoadedAtEachSize) {
  struct Ask {
    const char* family;
    int pixels;
  };
  std::vector<Ask> asks;
  for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
    for (int pixels = 1; pixels <= 200; ++pixels) asks.push_back({family, pixels});
  }
  std::shuffle(asks.begin(), asks.end(), std::mt19937(20270104));
  screen::TextHeights heights;
  for (const Ask& ask : asks) {
    const int loaded = QFontMetrics(screen::MeasuredFont(QString::fromLatin1(ask.family), ask.pixels)).height();
    EXPECT_EQ(heights(ask.family, ask.pixels), loaded) << ask.family << " at " << ask.pixels << " pixels";
  }
}

}  // namespace
