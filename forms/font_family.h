// Which installed font family draws a family that a window's definition names.
#pragma once

#include <QString>

namespace forms {

// The family itself where it is installed, else the first installed of its stand-ins (QFont::substitutes),
// else nothing: then only the font system can tell what it would draw instead. Asking the font system for
// a missing family makes it sort every installed font to find one, once for the family and again for its
// fallbacks, while the list of installed families is already at hand.
QString InstalledFamily(const QString& family);

}  // namespace forms
