// Checks which installed family stands in for a named one, and that text heights measured by re-sizing a
// loaded font are those of a font loaded at each size.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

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

// Every size of both stand-ins, in an order that starts anywhere and switches family on the way, must
// give the height a font loaded at that size gives, or windows would open at another size.
void ExpectHeightsOfFontsLoadedAtEachSize(screen::TextHeights& heights, const std::string& seed) {
  struct Ask {
    const char* family;
    int pixels;
  };
  std::vector<Ask> asks;
  for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
    for (int pixels = 4; pixels <= 80; ++pixels) asks.push_back({family, pixels});
  }
  std::shuffle(asks.begin(), asks.end(), std::mt19937(20261222));
  for (const Ask& ask : asks) {
    const int loaded = QFontMetrics(screen::MeasuredFont(QString::fromLatin1(ask.family), ask.pixels)).height();
    EXPECT_EQ(heights(ask.family, ask.pixels), loaded) << ask.family << " at " << ask.pixels << " pixels, " << seed;
  }
}

// The window's base font is measured at two sizes on most screens; the second is the first one re-sized.
TEST(TextHeights, AreThoseOfAFontLoadedAtEachSize) {
  screen::TextHeights heights;
  ExpectHeightsOfFontsLoadedAtEachSize(heights, "nothing loaded before");
}

}  // namespace
