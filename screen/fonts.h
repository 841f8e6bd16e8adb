// Which installed font family draws a family that a window's definition names, and text heights in it.
#pragma once

#include <QFont>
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

// The text height (QFontMetrics::height) of a family at a pixel size; 0 where the family draws with no
// scalable font, whose height does not follow the size.
int TextHeight(const std::string& family, int pixelSize);

}  // namespace screen
