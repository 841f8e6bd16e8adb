// The program's window icon: read from its embedded PNGs, and given to the window once it is drawn.
#pragma once

#include <QIcon>

class QWidget;

namespace forms {

// The icon in every size the resource folder `directory` holds; the folder holds those PNGs and nothing else.
QIcon ReadWindowIcon(const char* directory);

// Makes the icon read from `directory` the window icon once `window` has drawn its first frame: the window
// manager draws the icon, so reading it first would only hold the window back.
void SetWindowIconOnceDrawn(QWidget& window, const char* directory);

}  // namespace forms
