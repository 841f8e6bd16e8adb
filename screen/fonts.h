// Which installed font family draws a family that a window's definition names, and text heights in it.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <string>

namespace screen {

// The family itself where it is installed, else the first installed of its stand-ins (QFont::substitutes),
// else nothing: then only the font system can tell what it would draw instead. Asking the font system for
// a missing family makes it sort every installed font to find one, once for the family and again for its
// fallbacks, while the list of installed families is already at hand.
QString InstalledFamily(const QString& family);

// The base font, as it is measured and never drawn: loaded without the fallback fonts that drawing would
// need for missing characters, since working those out is the dearest part of loading a font.
QFont MeasuredFont(const QString& family, int pixelSize);

// Whether a font is asked in the face that the measured font of its family has, and to be hinted alike: Qt
// picks a face within a family by the weight, style, stretch and style name asked.
bool AskedInTheMeasuredFace(const QFont& font);

// Text heights (ascent plus descent, each rounded, as QFontMetrics::height gives them) of families at
// pixel sizes. A family is loaded once, at the first size asked, or taken from a font loaded anyway;
// other sizes are that loaded font set to them. Each load asks fontconfig to match the font against
// every installed one for its rendering settings, and the heights come from the font's own metrics at
// each size, which need no such match.
class TextHeights {
 public:
  TextHeights() = default;
  // A font the program loads in any case, such as the application's default font, which every text box
  // lays out its first empty document in: where it draws a family asked, and is asked in the measured face,
  // that family is not loaded again. Loading it here costs nothing, as Qt keeps the loaded font for the
  // text boxes.
  explicit TextHeights(const QFont& loadedAnyway);

  int operator()(const std::string& family, int pixelSize);

 private:
  QFont loadedAnyway_;
  bool hasLoadedAnyway_ = false;
  QString family_;
  QRawFont loaded_;
};

}  // namespace screen
