// Asks the desktop to open a web address in the user's browser.
#pragma once

#include <QProcessEnvironment>

#include <string>
#include <string_view>

namespace shell {

// The one rule for what may be opened, the same as the build's check of the credit line's address:
// http or https in lower case; a host of dot-separated labels of letters, digits and inner hyphens
// (at most 63 characters each, 253 in all), with an optional port from 1 to 65535; no user part; and
// after it only characters that need no escaping, neither in an address nor in the desktop entry and
// metainfo it is written into (so no '&' or quote), a '%' only before two hex digits, at most one '#'.
bool IsOpenableAddress(std::string_view address);

// Hands an openable address to the desktop's opener, xdg-open, found along the PATH of `environment`, and
// returns at once; the opener runs in `environment`, the user's own, not the one Qt was started in. No
// shell command line is ever built from the address. Its input and output are the null device, never this
// program's. Returns whether the opener could be started.
bool ShellOpen(const std::string& address, const QProcessEnvironment& environment);

}  // namespace shell
