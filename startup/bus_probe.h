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

// A call with no arguments, sent after Hello.
struct MethodCall {
  const char* destination;
  const char* path;
  const char* interface;
  const char* member;
};

// The session bus's answer to where the accessibility bus is, from its launcher (at-spi2-core).
inline constexpr MethodCall kAccessibilityBusAddress{"org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"};

struct BusProbe {
  BusAnswer bus = BusAnswer::Unknown;
  // Where a call was asked: Answers when its reply or an error came in time, Silent when none did,
  // Unknown when there was no call, or the bus neither let the client in nor answered Hello.
  BusAnswer call = BusAnswer::Unknown;
  std::optional<std::string> reply;  // the call's reply, where that was a string
};

// Tries the bus at `address` through libdbus as a client would, with every step within `timeout`:
// connecting (a listener whose queue stays full counts as silent), authenticating, Hello and its reply,
// and `call` where given. The address's unix-socket entries are tried in order, an unreachable one passed
// over for the next, as libdbus does; where none is reached and an entry of another transport follows,
// or libdbus cannot read the address, the answer is Unknown.
BusProbe ProbeBus(std::string_view address, std::chrono::milliseconds timeout, const MethodCall* call = nullptr);

// Where a client finds the accessibility bus, in at-spi2-core's order: AT_SPI_BUS_ADDRESS, else the X root
// window's AT_SPI_BUS property, else the session bus's org.a11y.Bus. Without the variable, a client also
// reads whether accessibility is on from org.a11y.Bus on the session bus, wherever the address came from.
struct AccessibilitySources {
  std::optional<std::string> environment;                  // AT_SPI_BUS_ADDRESS
  std::function<std::optional<std::string>()> rootWindow;  // read only when needed; empty where not X11
  // The session bus probed with kAccessibilityBusAddress asked, read only where the answer depends on it;
  // empty where there is no session bus.
  std::function<BusProbe()> sessionBus;
};

struct AccessibilityBus {
  // Answers: the bus at `address` answered, or there is none (`address` empty) and the session bus said
  // so in time. Silent: the bus did not answer in time, or the session bus or its org.a11y.Bus did not
  // (`address` empty). Unknown: nowhere to look, or an address not tried here.
  BusAnswer answer = BusAnswer::Unknown;
  std::string address;
};

// Every probe of an accessibility bus ends within `timeout` of the call, the wait for the session bus's
// answer included; the session bus's own probe is the caller's, and may run meanwhile.
AccessibilityBus FindAccessibilityBus(const AccessibilitySources& sources, std::chrono::milliseconds timeout);

}  // namespace startup
