// The display's early rule, and Qt's messages held while its platform starts.
#include "startup/display_check.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "startup/environment.h"

namespace startup {
namespace {

// The variables that name a display or the platform to open it with.
constexpr const char* kDisplayVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};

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

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt's one fatal error while its application object is made: no platform could start.
    std::string named;
    for (const char* name : kDisplayVariables) {
      if (const std::optional<std::string> value = NonEmptyVariable(name)) {
        named += std::string(named.empty() ? "" : ", ") + name + "=\"" + *value + "\"";
      }
    }
    // ExitWithoutDisplay has made sure that something named a display.
    CannotShowTheWindow(guard.program, "no display could be opened with " + named);
  }
  const std::scoped_lock hold(guard.lock);
  guard.held.push_back({type, context.category != nullptr ? context.category : "default", text});
}

}  // namespace

void CannotShowTheWindow(const char* program, const std::string& cause) {
  const std::string line = std::string(program) + ": cannot show the window: " + cause + "\n";
  // Straight to the descriptor and out, past Qt's half-built state and every exit handler.
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  ::_exit(1);
}

void ExitWithoutDisplay(const char* program) {
  for (const char* name : kDisplayVariables) {
    if (NonEmptyVariable(name)) return;
  }
  CannotShowTheWindow(program, "neither DISPLAY nor WAYLAND_DISPLAY is set");
}

DisplayGuard::DisplayGuard(const char* program) {
  guard.program = program;
  guard.previous = qInstallMessageHandler(HoldMessage);
}

DisplayGuard::~DisplayGuard() {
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
