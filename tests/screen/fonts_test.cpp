// Checks which installed family stands in for a named one, and the text heights the scaling rule reads.
#include <gtest/gtest.h>

#include <QFont>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <string>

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
TEST(TextHeight, IsNoneBelowOnePixelAndGrowsWithTheSize) {
  static int warnings = 0;
  warnings = 0;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++warnings; });
  for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
    for (const int pixels : {0, -1, -1000000}) EXPECT_EQ(screen::TextHeight(family, pixels), 0) << family << pixels;
    int last = 0;
    for (int pixels = 1; pixels <= 200; ++pixels) {
      const int height = screen::TextHeight(family, pixels);
      EXPECT_GE(height, std::max(last, 1)) << family << " at " << pixels << " pixels";
      last = height;
    }
  }
  qInstallMessageHandler(previous);
  EXPECT_EQ(warnings, 0);
}

}  // namespace
