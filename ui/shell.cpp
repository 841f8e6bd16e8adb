// The address rule, and the open request handed to the desktop's opener.
#include "ui/shell.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <charconv>

namespace shell {
namespace {

// Plain ASCII ranges, so the locale has no say and a byte above 127 is simply refused;
// std::isalnum would be undefined for a negative char.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The empty test comes first because front() and back() need a character. "a-b" passes; "-a" and
// "a-" do not.
bool IsLabel(std::string_view label) {
  if (label.empty() || label.size() > 63 || !IsAlnum(label.front()) || !IsAlnum(label.back())) return false;
  for (const char c : label) {
    if (!IsAlnum(c) && c != '-') return false;
  }
  return true;
}

// Each turn checks the label before the next dot and cuts it off, leaving the last for the return.
// "a..b" and "a." fail on an empty label.
bool IsHost(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (std::size_t dot; (dot = host.find('.')) != std::string_view::npos; host.remove_prefix(dot + 1)) {
    if (!IsLabel(host.substr(0, dot))) return false;
  }
  return IsLabel(host);
}

bool IsPort(std::string_view port) {
  int value = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  // "80a" stops short of the end, "-1" falls below 1, and a number too large for int sets error.
  return !port.empty() && port.size() <= 5 && error == std::errc() && end == port.data() + port.size() && value >= 1 &&
         value <= 65535;
}

// Path, query and fragment: unreserved and sub-delimiter characters but '&' and '\'', ':', '@', '/', '?'.
bool NeedsNoEscaping(std::string_view rest) {
  constexpr std::string_view kPlain = "-._~!$()*+,;=:@/?";
  bool fragment = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '%') {
      // The length test must precede the two reads: "%4" fails it, "%41" passes.
      if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) return false;
      i += 2;
    } else if (c == '#') {
      if (fragment) return false;
      fragment = true;
    } else if (!IsAlnum(c) && kPlain.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
  std::string_view rest = address;
  if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else {
    return false;
  }
  const std::size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  // substr throws when given npos, so an address with nothing after its host needs its own case.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  const std::size_t colon = authority.find(':');
  // A user part fails here or in IsHost, since '@' fits neither a port nor a label.
  if (colon != std::string_view::npos && !IsPort(authority.substr(colon + 1))) return false;
  return IsHost(authority.substr(0, colon)) && NeedsNoEscaping(rest);
}

bool ShellOpen(const std::string& address, const QProcessEnvironment& environment) {
  if (!IsOpenableAddress(address)) return false;
  // The PATH is passed explicitly because findExecutable would otherwise search this process's
  // own.
  const QString opener = QStandardPaths::findExecutable(
      QStringLiteral("xdg-open"),
      environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts));
  if (opener.isEmpty()) return false;
  QProcess process;
  process.setProgram(opener);
  // The address is a single argument that no shell parses on the way, so a permitted '$' or ';'
  // stays literal.
  process.setArguments({QString::fromStdString(address)});
  process.setProcessEnvironment(environment);
  // What the opener and the browser it starts print (xdg-open prints a line for each browser it does not
  // find) is theirs, not this program's output; nor do they read this program's input.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // Detached, the opener outlives this QProcess, whose destructor would kill an ordinary child.
  // True means only that it started.
  return process.startDetached();
}

}  // namespace shell
