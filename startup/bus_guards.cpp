// The session and accessibility buses probed before Qt connects to them, and a silent one turned away.
#include "startup/bus_guards.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "startup/bus_probe.h"
#include "startup/environment.h"

namespace startup {
namespace {

// An address of a transport libdbus does not have: connecting fails at once, with nothing printed.
constexpr const char* kNowhere = "disabled:";

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

}  // namespace

void AvoidSilentBuses() {
  const std::optional<std::string> session = Variable("DBUS_SESSION_BUS_ADDRESS");
  // The session bus is asked once, with the accessibility launcher's question, for both guards.
  std::optional<BusProbe> sessionProbe;
  const auto sessionBus = [&] {
    if (!sessionProbe) sessionProbe = ProbeBus(*session, kBusPatience, &kAccessibilityBusAddress);
    return *sessionProbe;
  };
  AccessibilitySources sources{.environment = Variable("AT_SPI_BUS_ADDRESS")};
  // An X display's root window may say where the accessibility bus is.
  if (const std::optional<std::string> display = Variable("DISPLAY"); display && !display->empty()) {
    sources.rootWindow = [display] { return RootWindowAccessibilityBus(display->c_str()); };
  }
  if (session && !session->empty()) sources.sessionBus = sessionBus;
  const AccessibilityBus accessibility = FindAccessibilityBus(sources, kBusPatience);

  // Qt keeps its first connection to each bus, failed or not, for the life of the process: with the
  // address leading nowhere it fails at once, and no later use waits on the silent bus. The accessibility
  // bus found is never named to Qt itself, which then would not listen on it (Qt 6.4).
  if (session && !session->empty() && sessionBus().bus == BusAnswer::Silent) {
    SetVariable("DBUS_SESSION_BUS_ADDRESS", kNowhere);
  }
  if (accessibility.answer == BusAnswer::Silent) SetVariable("AT_SPI_BUS_ADDRESS", kNowhere);
}

}  // namespace startup
