// The program's window icon: read from its embedded PNGs, and given to the window once it is drawn.
#pragma once

#include <QIcon>

class QWidget;

namespace forms {

// The icon in every size the resource folder `directory` holds; the folder holds those PNGs and nothing else.
QIcon ReadWindowIcon(const char* directory);

// Makes the icon read from `directory` the application's window icon once `window` has drawn its first
// frame. The window manager draws the icon, not the window, so reading it first would only hold the
// window back.
void SetWindowIconOnceDrawn(QWidget& window, const char* directory);

}  // namespace forms
