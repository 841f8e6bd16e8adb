// Checks the contrast measure against known pairs, and the colours chosen by it on every kind of palette.
#include "forms/colors.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(ContrastRatio, MeasuresAsTheGuidelinesDo) {
  const struct {
    const char* a;
    const char* b;
    double ratio;
  } cases[] = {
      {"#000000", "#ffffff", 21.0}, {"#ffffff", "#000000", 21.0}, {"#777777", "#777777", 1.0},
      {"#0000ff", "#ffffff", 8.59}, {"#0000ff", "#efefef", 7.47}, {"#767676", "#ffffff", 4.54},
      {"#0000ff", "#424245", 1.17},
  };
  for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(QColor(c.a), QColor(c.b)), c.ratio, 0.01) << c.a << " " << c.b;
}

// The colour chosen reads at the contrast asked for as it is drawn, eight bits a channel, not only before
// it is rounded to them.
TEST(Readable, KeepsTheColourWhereItReadsElseTheAlternativeElseMovesItAway) {
  const struct {
    const char* wanted;
    const char* background;
    const char* alternative;
    double minimum;
    const char* expected;  // empty: the wanted colour moved away from the background
  } cases[] = {
      {"#0000ff", "#efefef", "#ff0000", 4.5, "#0000ff"},  // a light face: blue as it is
      {"#0000ff", "#ffffff", "#ff0000", 4.5, "#0000ff"},
      {"#0000ff", "#222020", "#ffff00", 4.5, "#ffff00"},  // a dark face with a readable alternative
      {"#0000ff", "#424245", "#0986d3", 4.5, ""},         // a dark face whose alternative is too dark as well
      {"#0000ff", "#000000", "#0000ff", 4.5, ""},
      {"#0000ff", "#808080", "#0000ff", 4.5, ""},  // mid grey: only darker reads
      // Fusion's highlight as text on its face: darkened to 4.504:1, and 4.498:1 once drawn in eight bits
      // a channel, were it not rounded to them first.
      {"#308cc6", "#efefef", "#308cc6", 4.5, ""},
  };
  for (const auto& c : cases) {
    const QColor background(c.background);
    const QColor chosen = Readable(QColor(c.wanted), background, QColor(c.alternative), c.minimum);
    EXPECT_GE(ContrastRatio(QColor(chosen.rgb()), background), c.minimum)
        << c.background << ": " << chosen.name().toStdString();
    if (*c.expected != '\0') {
      EXPECT_EQ(chosen.name(), c.expected) << c.background;
    } else {
      // The same hue, only lighter or darker.
      EXPECT_NEAR(chosen.toHsl().hslHueF(), QColor(c.wanted).toHsl().hslHueF(), 0.01) << c.background;
    }
  }
}

QPalette Shades(const char* dark, const char* shadow, const char* mid, const char* midlight, const char* light) {
  QPalette palette;
  palette.setColor(QPalette::Dark, QColor(dark));
  palette.setColor(QPalette::Shadow, QColor(shadow));
  palette.setColor(QPalette::Mid, QColor(mid));
  palette.setColor(QPalette::Midlight, QColor(midlight));
  palette.setColor(QPalette::Light, QColor(light));
  palette.setColor(QPalette::WindowText, QColor("#123456"));
  return palette;
}

TEST(FrameColor, IsThePalettesLeastShadeThatStandsOut) {
  const struct {
    const char* what;
    QPalette palette;
    const char* face;
    const char* inside;
    const char* expected;
  } cases[] = {
      {"Fusion's light", Shades("#9f9f9f", "#767676", "#b8b8b8", "#cacaca", "#ffffff"), "#efefef", "#ffffff",
       "#767676"},
      {"a dark one", Shades("#302f2e", "#e7e4e0", "#4a4947", "#5e5c5b", "#979797"), "#424245", "#3d3d3d", "#979797"},
      {"none stands out", Shades("#808080", "#808080", "#808080", "#808080", "#808080"), "#7f7f7f", "#818181",
       "#123456"},
      {"against the inside only", Shades("#eeeeee", "#eeeeee", "#eeeeee", "#eeeeee", "#eeeeee"), "#efefef", "#000000",
       "#eeeeee"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FrameColor(c.palette, QColor(c.face), QColor(c.inside)).name(), c.expected) << c.what;
  }
}

// The desktop's own highlight where it stands out on the face with margin, at 3.5:1; else the same hue,
// lighter or darker, that does: on light, dark and high-contrast faces alike. Never under the 3:1 a ring
// needs.
TEST(FocusColor, IsTheHighlightWhereItStandsOutElseTheHighlightMovedUntilItDoes) {
  const struct {
    const char* what;
    const char* highlight;
    const char* face;
    bool kept;
  } cases[] = {
      {"Fusion's light palette", "#308cc6", "#efefef", false},  // 3.21:1
      {"a darker blue on white", "#1c71d8", "#ffffff", true},
      {"qt6ct's darker scheme", "#12608a", "#424245", false},
      {"the GTK dark theme on Debian 12", "#308cc6", "#323232", false},  // 3.48:1
      {"the GTK dark theme on Debian 13", "#15539e", "#323232", false},
      {"a high-contrast palette", "#1aebff", "#000000", true},
      {"a highlight as light as the face", "#f0f0f0", "#efefef", false},
      {"a highlight as dark as the face", "#101010", "#000000", false},
      {"a mid-grey face", "#808080", "#808080", false},
  };
  for (const auto& c : cases) {
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(c.highlight));
    const QColor chosen = FocusColor(palette, QColor(c.face));
    EXPECT_GE(ContrastRatio(QColor(chosen.rgb()), QColor(c.face)), 3.5)
        << c.what << ": " << chosen.name().toStdString();
    if (c.kept) {
      EXPECT_EQ(chosen.name(), c.highlight) << c.what;
    } else if (QColor(c.highlight).hslSaturationF() > 0) {
      EXPECT_NEAR(chosen.toHsl().hslHueF(), QColor(c.highlight).toHsl().hslHueF(), 0.01) << c.what;
    }
  }
}

// A focused text stands on a colour 3.5:1 from the face and reads on it at 5:1, on any face: on the focus
// colour itself where some text colour reads there, else on one further from the face.
TEST(FocusedTextColors, StandOutFromTheFaceAndReadOnEachOther) {
  const struct {
    const char* what;
    const char* highlight;
    const char* face;
    const char* text;
    bool onTheFocusColour;
  } cases[] = {
      {"Fusion's light palette", "#308cc6", "#efefef", "#0000ff", true},
      {"qt6ct's darker scheme", "#12608a", "#424245", "#a6a6ff", true},
      {"the GTK dark theme on Debian 13", "#15539e", "#323232", "#308cc6", true},
      {"a high-contrast palette", "#1aebff", "#000000", "#ffff00", true},
      // Focus colours of middling lightness, on which neither white nor black reads at 5:1.
      {"a very dark face", "#12608a", "#212121", "#7878ff", false},
      {"a very dark face and a darker highlight", "#15539e", "#1e1e1e", "#0986d3", false},
      {"a light grey face", "#3584e4", "#dedede", "#0000ff", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QPalette palette;
    palette.setColor(QPalette::Highlight, QColor(c.highlight));
    palette.setColor(QPalette::HighlightedText, QColor("#ffffff"));
    const QColor face(c.face);
    const FocusedText focused = FocusedTextColors(palette, face, QColor(c.text));
    EXPECT_GE(ContrastRatio(QColor(focused.behind.rgb()), face), 3.5) << focused.behind.name().toStdString();
    EXPECT_GE(ContrastRatio(QColor(focused.text.rgb()), QColor(focused.behind.rgb())), 5.0)
        << focused.text.name().toStdString() << " on " << focused.behind.name().toStdString();
    EXPECT_EQ(focused.behind == FocusColor(palette, face), c.onTheFocusColour) << focused.behind.name().toStdString();
  }
  // Every grey face from black to white, with the highlights above.
  for (int grey = 0; grey < 256; ++grey) {
    for (const char* highlight : {"#308cc6", "#12608a", "#15539e", "#1aebff", "#3584e4"}) {
      QPalette palette;
      palette.setColor(QPalette::Highlight, QColor(highlight));
      const QColor face(grey, grey, grey);
      const FocusedText focused = FocusedTextColors(palette, face, QColor(0, 0, 255));
      ASSERT_GE(ContrastRatio(QColor(focused.behind.rgb()), face), 3.5) << face.name().toStdString() << highlight;
      ASSERT_GE(ContrastRatio(QColor(focused.text.rgb()), QColor(focused.behind.rgb())), 5.0)
          << face.name().toStdString() << " " << highlight;
    }
  }
}

}  // namespace
}  // namespace forms
