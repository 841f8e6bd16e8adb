// Asks the desktop to open a web address in the user's browser.
#pragma once

#include <string>

namespace forms {

// Hands the address to the desktop's opener (xdg-open or the desktop portal) and returns at once.
// No shell command line is ever built from it. Returns whether the desktop accepted the request.
bool ShellOpen(const std::string& address);

}  // namespace forms
