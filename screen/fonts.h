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

// The text heights (QFontMetrics::height) of a family at pixel sizes; 0 where the family draws with no
// scalable font, whose height does not follow the size. The family is loaded once, at the first size
// asked, and re-sized for the others: each load asks fontconfig to match the font against every
// installed one for its rendering settings, while a size needs only the face's own metrics.
class TextHeights {
 public:
  int operator()(const std::string& family, int pixelSize);

 private:
  bool asked_ = false;
  QString family_;
  QRawFont face_;
};

}  // namespace screen
