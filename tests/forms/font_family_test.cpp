// Checks which installed family stands in for a named one, and that the window asks only for installed ones.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "forms/font_family.h"
#include "ui/form1.h"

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
    EXPECT_EQ(forms::InstalledFamily(QString::fromLatin1(c.named)).toStdString(), c.installed) << c.named;
  }
}

// A font that names a missing family makes the font system sort every installed font, for the family
// and again for its fallbacks; the window names the installed stand-ins, and draws just as before.
TEST(InstalledFamily, TheWindowAsksForInstalledFamiliesOnly) {
  ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Arial"))) << "this test needs a system without Arial";
  const kelbast::TForm1 form(forms::ScreenMetrics{{1, 1}, 1.0});
  for (const QWidget* widget :
       {static_cast<const QWidget*>(form.Panel1), static_cast<const QWidget*>(form.SearchBtn),
        static_cast<const QWidget*>(form.Memo1), static_cast<const QWidget*>(form.StaticText1)}) {
    EXPECT_EQ(widget->font().family().toStdString(), "Liberation Sans") << widget->objectName().toStdString();
    EXPECT_EQ(QFontInfo(widget->font()).family().toStdString(), "Liberation Sans");
  }
  EXPECT_EQ(form.font().family().toStdString(), "DejaVu Sans");
}

}  // namespace
