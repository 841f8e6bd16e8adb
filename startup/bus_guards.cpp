// The session and accessibility buses probed before Qt connects to them, and a silent one turned away.
#include "startup/bus_guards.h"

#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "startup/bus_probe.h"
#include "startup/environment.h"
#include "startup/root_window.h"

namespace startup {
namespace {

// An address of a transport libdbus does not have: connecting fails at once, with nothing printed.
constexpr const char* kNowhere = "disabled:";

// What `work` gives, worked out on a thread of its own where one can be had, else at once.
template <class Work>
std::shared_future<std::invoke_result_t<Work>> Beside(Work work) {
  try {
    return std::async(std::launch::async, work).share();
  } catch (const std::system_error&) {
    std::promise<std::invoke_result_t<Work>> done;
    done.set_value(work());
    return done.get_future().share();
  }
}

}  // namespace

void AvoidSilentBuses() {
  const std::optional<std::string> session = NonEmptyVariable("DBUS_SESSION_BUS_ADDRESS");
  AccessibilitySources sources{.environment = NonEmptyVariable("AT_SPI_BUS_ADDRESS")};
  // The session bus is probed once for both; its launcher is asked only where AT_SPI_BUS_ADDRESS is unset.
  const MethodCall* launcherQuestion = sources.environment ? nullptr : &kAccessibilityBusAddress;
  // Asked beside the accessibility bus, so that the two share one patience however many are silent.
  std::shared_future<BusProbe> sessionProbe;
  if (session)
    sessionProbe = Beside([&session, launcherQuestion] { return ProbeBus(*session, kBusPatience, launcherQuestion); });
  if (const std::optional<std::string> display = NonEmptyVariable("DISPLAY")) {
    sources.rootWindow = [display] { return RootWindowAccessibilityBus(display->c_str()); };
  }
  if (session) sources.sessionBus = [&sessionProbe] { return sessionProbe.get(); };
  const AccessibilityBus accessibility = FindAccessibilityBus(sources, kBusPatience);

  // Qt keeps its first connection, failed or not: a bus pointed nowhere is never waited on. An answering one
  // is left for Qt to find, as Qt 6.4 told it outright does not join it (6.8 does;
  // tests/qt_accessibility_test.sh).
  if (session && sessionProbe.get().bus == BusAnswer::Silent) SetVariable("DBUS_SESSION_BUS_ADDRESS", kNowhere);
  if (accessibility.answer == BusAnswer::Silent) SetVariable("AT_SPI_BUS_ADDRESS", kNowhere);
}

}  // namespace startup
