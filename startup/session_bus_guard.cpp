// A short look at the session bus before Qt connects to it, and a way round it when it does not answer.
#include "startup/session_bus_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "startup/environment.h"

namespace startup {
namespace {

constexpr const char* kVariable = "DBUS_SESSION_BUS_ADDRESS";
// An address of a transport libdbus does not have: connecting fails at once, with nothing printed.
constexpr const char* kNowhere = "disabled:";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescaped(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      text += value[i];
      continue;
    }
    if (i + 2 >= value.size() || HexValue(value[i + 1]) < 0 || HexValue(value[i + 2]) < 0) return std::nullopt;
    text += static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
    i += 2;
  }
  return text;
}

// The socket address of a unix:path= or unix:abstract= entry; nothing for any other entry.
std::optional<std::string> UnixSocket(std::string_view entry, bool& abstract) {
  if (!entry.starts_with("unix:")) return std::nullopt;
  entry.remove_prefix(5);
  while (!entry.empty()) {
    const std::size_t comma = std::min(entry.find(','), entry.size());
    const std::string_view pair = entry.substr(0, comma);
    entry.remove_prefix(std::min(comma + 1, entry.size()));
    for (const std::string_view key : {"path=", "abstract="}) {
      if (pair.starts_with(key)) {
        abstract = key == "abstract=";
        return Unescaped(pair.substr(key.size()));
      }
    }
  }
  return std::nullopt;
}

bool WaitFor(int socket, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{socket, events, 0};
    const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

enum class Attempt { Unreachable, Answers, Silent };

Attempt TryBus(const std::string& path, bool abstract, std::chrono::steady_clock::time_point deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return Attempt::Unreachable;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));

  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket < 0) return Attempt::Unreachable;
  Attempt result = Attempt::Unreachable;
  // A listener whose queue is full refuses a connection that does not wait (EAGAIN) where libdbus, which
  // waits, would hang: tried again until the deadline, and silent if it never gets in.
  int connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length);
  while (connected != 0 && errno == EAGAIN && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length);
  }
  if (connected == 0 || (errno == EINPROGRESS && WaitFor(socket, POLLOUT, deadline))) {
    // The credentials byte, then an authentication request with no mechanism: a bus answers with the
    // mechanisms it offers, before it knows who is asking.
    static constexpr char kRequest[] = "\0AUTH\r\n";
    char reply = 0;
    if (::send(socket, kRequest, sizeof kRequest - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof kRequest - 1)) {
      result = Attempt::Answers;  // it hung up on us: libdbus will not wait either
    } else if (!WaitFor(socket, POLLIN, deadline)) {
      result = Attempt::Silent;
    } else {
      result = ::recv(socket, &reply, 1, 0) >= 0 ? Attempt::Answers : Attempt::Unreachable;
    }
  } else if (errno == EINPROGRESS || errno == EAGAIN) {
    result = Attempt::Silent;  // a queue so full that even connecting waits
  }
  ::close(socket);
  return result;
}

}  // namespace

BusAnswer ProbeSessionBus(std::string_view address, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  if (address.empty()) return BusAnswer::Unknown;
  while (!address.empty()) {
    const std::size_t end = std::min(address.find(';'), address.size());
    const std::string_view entry = address.substr(0, end);
    address.remove_prefix(std::min(end + 1, address.size()));
    if (entry.empty()) continue;
    bool abstract = false;
    const std::optional<std::string> socket = UnixSocket(entry, abstract);
    if (!socket) return BusAnswer::Unknown;
    switch (TryBus(*socket, abstract, deadline)) {
      case Attempt::Answers:
        return BusAnswer::Answers;
      case Attempt::Silent:
        return BusAnswer::Silent;
      case Attempt::Unreachable:
        break;  // libdbus goes on to the next entry too
    }
  }
  return BusAnswer::Answers;
}

void AvoidSilentSessionBus() {
  const char* address = std::getenv(kVariable);
  // Qt keeps its first session-bus connection, failed or not, for the life of the process: with the
  // address leading nowhere it fails at once, and no later use waits on the silent bus.
  if (address != nullptr && ProbeSessionBus(address, kBusPatience) == BusAnswer::Silent)
    SetVariable(kVariable, kNowhere);
}

}  // namespace startup
