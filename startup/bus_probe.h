// A bounded look at a D-Bus bus before Qt connects to it, since Qt's own connection waits on a silent bus for good.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace startup {

enum class BusAnswer {
  Answers,  // it answered in time, or it cannot be reached at all: either way nothing waits on it
  Silent,   // it took the connection and did not answer in time
  Unknown,  // no address, or one reached in a way not tried here (tcp, autolaunch, systemd, ...)
};

struct MethodCall {
  const char* destination;
  const char* path;
  const char* interface;
  const char* member;
};

inline constexpr MethodCall kAccessibilityBusAddress{"org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"};

struct BusProbe {
  BusAnswer bus = BusAnswer::Unknown;
  // Of the call: Answers where a reply or an error came in time, Silent where none did, else Unknown.
  BusAnswer call = BusAnswer::Unknown;
  std::optional<std::string> reply;  // the call's reply, where that was a string
};

// Tries the bus at `address` through libdbus as a client would, every step within `timeout`: connecting,
// authenticating, Hello, and `call` (with no arguments) where given. Its unix-socket entries are tried in
// order; where none is reached and another transport follows, or the address cannot be read, Unknown.
BusProbe ProbeBus(std::string_view address, std::chrono::milliseconds timeout, const MethodCall* call = nullptr);

// Where a client finds the accessibility bus, in at-spi2-core's order: AT_SPI_BUS_ADDRESS, else the X root
// window's AT_SPI_BUS, else org.a11y.Bus, which clients without the variable also ask whether it is on.
struct AccessibilitySources {
  std::optional<std::string> environment;                  // AT_SPI_BUS_ADDRESS
  std::function<std::optional<std::string>()> rootWindow;  // read only when needed; empty where not X11
  // The session bus's probe with kAccessibilityBusAddress, read only where needed; empty without one.
  std::function<BusProbe()> sessionBus;
};

struct AccessibilityBus {
  // Answers: the bus answered, or the session bus said in time there is none (`address` empty). Silent:
  // the bus, the session bus or its org.a11y.Bus did not answer in time. Unknown: nowhere to look.
  BusAnswer answer = BusAnswer::Unknown;
  std::string address;
};

// Finds and probes the accessibility bus within `timeout`, the wait for the session bus's probe included.
AccessibilityBus FindAccessibilityBus(const AccessibilitySources& sources, std::chrono::milliseconds timeout);

}  // namespace startup
