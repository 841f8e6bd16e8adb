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

// The base font at a pixel size, as the scaling rule measures it.
QFont MeasuredFont(const QString& family, int pixelSize);

// Text heights (ascent plus descent, each rounded, as QFontMetrics::height gives them) of families at
// pixel sizes; 0 where the family draws with no scalable font. A family is loaded once, at the first
// size asked; other sizes are that font set to them.
// Each load asks fontconfig to match the font against every installed one for its rendering settings,
// while the heights come from the font's own metrics at each size, which need no such match.
class TextHeights {
 public:
  int operator()(const std::string& family, int pixelSize);

 private:
  QString family_;
  QRawFont loaded_;
};

}  // namespace screen
