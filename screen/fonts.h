// Which installed font family draws a family that a window's definition names, and text heights in it.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <string>

namespace screen {

// The family itself where it is installed, else the first installed of its stand-ins (QFont::substitutes),
// else nothing. Read from the installed list, as asking the font system for a missing family sorts every font.
QString InstalledFamily(const QString& family);

QFont MeasuredFont(const QString& family, int pixelSize);

// The text heights (QFontMetrics::height) of a family at pixel sizes; 0 where it draws with no scalable font.
// The family is loaded once and re-sized for the other sizes: each load is a fontconfig match.
class TextHeights {
 public:
  int operator()(const std::string& family, int pixelSize);

 private:
  bool asked_ = false;
  QString family_;
  QRawFont face_;
};

}  // namespace screen
