// The display's early rule, and Qt's messages held while its platform starts.
#include "startup/display_check.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "startup/environment.h"

namespace startup {
namespace {

constexpr const char* kDisplayVariables[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"};

struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

// The one guard there can be, around the one application object.
struct Guard {
  std::mutex lock;
  CannotStart cannotStart = nullptr;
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
    // MissingDisplay has made sure that something named a display.
    guard.cannotStart("cannot show the window: no display could be opened with " + named);
  }
  const std::scoped_lock hold(guard.lock);
  guard.held.push_back({type, context.category != nullptr ? context.category : "default", text});
}

}  // namespace

std::optional<std::string> MissingDisplay() {
  for (const char* name : kDisplayVariables) {
    if (NonEmptyVariable(name)) return std::nullopt;
  }
  return "cannot show the window: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

DisplayGuard::DisplayGuard(CannotStart cannotStart) {
  guard.cannotStart = cannotStart;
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
