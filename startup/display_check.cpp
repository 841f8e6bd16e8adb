// Judges the display from the environment as Qt does, and holds Qt's messages while its platform starts.
#include "startup/display_check.h"

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace startup {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

bool Empty(const std::optional<std::string>& value) { return !value || value->empty(); }

bool IsWayland(const std::string& platform) { return platform.starts_with("wayland"); }

// Where libwayland looks for the compositor: WAYLAND_DISPLAY (wayland-0 when unset) under
// XDG_RUNTIME_DIR, unless it is a path of its own. Empty when it cannot look anywhere.
std::string WaylandSocket(const PlatformEnvironment& environment) {
  std::string name = Empty(environment.waylandDisplay) ? "wayland-0" : *environment.waylandDisplay;
  if (name.starts_with('/')) return name;
  if (Empty(environment.runtimeDir)) return {};
  return *environment.runtimeDir + "/" + name;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The installed plugins, from the end of Qt's fatal message: "Available platform plugins are: a, b, c."
std::optional<std::vector<std::string>> AvailablePlugins(const QString& message) {
  const QString marker = QStringLiteral("Available platform plugins are:");
  const qsizetype at = message.indexOf(marker);
  if (at < 0) return std::nullopt;
  QString list = message.mid(at + marker.size()).trimmed();
  if (list.endsWith(QLatin1Char('.'))) list.chop(1);
  std::vector<std::string> plugins;
  for (const QString& name : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    plugins.push_back(name.trimmed().toStdString());
  }
  return plugins;
}

struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

// The state of the one guard that can exist at a time, around the one application object.
struct Guard {
  std::mutex lock;
  const char* program = "";
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};
Guard guard;

[[noreturn]] void ExitWithCause(const std::string& cause) {
  const std::string line = std::string(guard.program) + ": cannot show the window: " + cause + "\n";
  // Straight to the descriptor and out, past Qt's half-built state and every exit handler.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && text.contains(QLatin1String("no Qt platform plugin could be initialized"))) {
    ExitWithCause(NoDisplayCause(PlatformEnvironment::FromProcess(), AvailablePlugins(text)));
  }
  if (type == QtFatalMsg) {
    // Any other fatal error is Qt's own to report.
    QtMessageHandler previous = nullptr;
    {
      const std::scoped_lock hold(guard.lock);
      previous = guard.previous;
    }
    qInstallMessageHandler(previous);
    qt_message_output(type, context, text);
    return;
  }
  const std::scoped_lock hold(guard.lock);
  guard.held.push_back({type, context.category != nullptr ? context.category : "default", text});
}

}  // namespace

PlatformEnvironment PlatformEnvironment::FromProcess() {
  return {Variable("QT_QPA_PLATFORM"), Variable("XDG_SESSION_TYPE"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
          Variable("XDG_RUNTIME_DIR")};
}

std::vector<std::string> PlatformCandidates(const PlatformEnvironment& environment) {
  if (!Empty(environment.qpaPlatform)) {
    std::vector<std::string> names;
    std::string_view list = *environment.qpaPlatform;
    while (!list.empty()) {
      const std::size_t end = std::min(list.find(';'), list.size());
      const std::string_view entry = list.substr(0, end);
      list.remove_prefix(std::min(end + 1, list.size()));
      const std::string_view name = entry.substr(0, entry.find(':'));
      if (!name.empty()) names.emplace_back(name);
    }
    return names;
  }
  if (environment.sessionType == "wayland" || environment.waylandDisplay) return {"wayland", "xcb"};
  return {"xcb"};
}

bool NoPlatformCanStart(const PlatformEnvironment& environment,
                        const std::function<bool(const std::string&)>& socketExists) {
  const std::vector<std::string> candidates = PlatformCandidates(environment);
  if (candidates.empty()) return false;  // what Qt makes of an empty list is Qt's to say
  for (const std::string& platform : candidates) {
    if (platform == "xcb") {
      if (!Empty(environment.display)) return false;
    } else if (IsWayland(platform)) {
      const std::string socket = WaylandSocket(environment);
      if (!socket.empty() && socketExists(socket)) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::string NoDisplayCause(const PlatformEnvironment& environment,
                           const std::optional<std::vector<std::string>>& available) {
  const std::vector<std::string> candidates = PlatformCandidates(environment);
  const bool onlyDesktops = std::all_of(candidates.begin(), candidates.end(), [](const std::string& platform) {
    return platform == "xcb" || IsWayland(platform);
  });
  if (candidates.empty()) return "QT_QPA_PLATFORM names no platform";
  if (onlyDesktops && Empty(environment.display) && Empty(environment.waylandDisplay)) {
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  std::vector<std::string> causes;
  for (const std::string& platform : candidates) {
    std::string cause;
    if (available && std::find(available->begin(), available->end(), platform) == available->end()) {
      cause = "QT_QPA_PLATFORM names the unknown platform " + Quoted(platform);
    } else if (platform == "xcb") {
      cause = Empty(environment.display) ? "DISPLAY is not set"
                                         : "the X display " + Quoted(*environment.display) + " does not answer";
    } else if (IsWayland(platform)) {
      cause = Empty(environment.waylandDisplay)
                  ? "WAYLAND_DISPLAY is not set"
                  : "the Wayland display " + Quoted(*environment.waylandDisplay) + " does not answer";
    } else {
      cause = "the platform " + Quoted(platform) + " did not start";
    }
    if (std::find(causes.begin(), causes.end(), cause) == causes.end()) causes.push_back(cause);
  }
  std::string line;
  for (const std::string& cause : causes) line += (line.empty() ? "" : "; ") + cause;
  return line;
}

PlatformStartGuard::PlatformStartGuard(const char* program) {
  guard.program = program;
  const PlatformEnvironment environment = PlatformEnvironment::FromProcess();
  if (NoPlatformCanStart(environment, [](const std::string& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0;
      })) {
    ExitWithCause(NoDisplayCause(environment, std::nullopt));
  }
  guard.previous = qInstallMessageHandler(HoldMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
  qInstallMessageHandler(guard.previous);
  std::vector<HeldMessage> held;
  {
    const std::scoped_lock hold(guard.lock);
    held.swap(guard.held);
  }
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
}

}  // namespace startup
