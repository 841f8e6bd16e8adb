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

// Hands an openable address to xdg-open along the PATH of `environment`, the user's own, which it runs in,
// with no shell and the null device for its input and output; returns at once, whether it could start it.
bool ShellOpen(const std::string& address, const QProcessEnvironment& environment);

}  // namespace shell
