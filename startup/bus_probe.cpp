// Talks to a bus just far enough to know it answers, within one deadline, in messages libdbus builds.
#include "startup/bus_probe.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace startup {
namespace {

using Clock = std::chrono::steady_clock;

// The reply to a call, and a bus's whole reply to a client's first messages, are small: anything larger
// is taken as an answer without being read to its end.
constexpr int kLargestMessage = 64 * 1024;
constexpr std::size_t kLongestLine = 1024;
constexpr dbus_uint32_t kHelloSerial = 1;
constexpr dbus_uint32_t kCallSerial = 2;

struct MessageUnref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// What one step of the exchange came to.
enum class Step { Done, Closed, TimedOut };

// One connection to a bus, with every wait bounded by the same deadline.
class Connection {
 public:
  Connection(int socket, Clock::time_point deadline) : socket_(socket), deadline_(deadline) {}
  ~Connection() { ::close(socket_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Step Send(std::string_view bytes) {
    while (!bytes.empty()) {
      std::size_t sent = 0;
      const Step step =
          Transfer(POLLOUT, sent, [&] { return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL); });
      if (step != Step::Done) return step;
      bytes.remove_prefix(sent);
    }
    return Step::Done;
  }

  // One line of the authentication, without its CR LF.
  Step ReadLine(std::string& line) {
    for (;;) {
      const std::size_t end = received_.find("\r\n");
      if (end != std::string::npos) {
        line = received_.substr(0, end);
        received_.erase(0, end + 2);
        return Step::Done;
      }
      if (received_.size() > kLongestLine) return Step::Closed;  // not a bus: libdbus would give up on it
      const Step read = Receive();
      if (read != Step::Done) return read;
    }
  }

  // The next whole message; Closed also for bytes that are not one, or one too large to wait for.
  Step ReadMessage(Message& message) {
    for (;;) {
      if (received_.size() >= DBUS_MINIMUM_HEADER_SIZE) {
        const int needed = dbus_message_demarshal_bytes_needed(received_.data(), static_cast<int>(received_.size()));
        if (needed < 0 || needed > kLargestMessage) return Step::Closed;
        if (needed > 0 && received_.size() >= static_cast<std::size_t>(needed)) {
          DBusError error;
          dbus_error_init(&error);
          message.reset(dbus_message_demarshal(received_.data(), needed, &error));
          dbus_error_free(&error);
          received_.erase(0, static_cast<std::size_t>(needed));
          return message ? Step::Done : Step::Closed;
        }
      }
      const Step read = Receive();
      if (read != Step::Done) return read;
    }
  }

 private:
  Step Wait(short events) const {
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
      if (left <= 0) return Step::TimedOut;
      pollfd descriptor{socket_, events, 0};
      const int ready = ::poll(&descriptor, 1, static_cast<int>(left));
      if (ready > 0) return Step::Done;
      if (ready < 0 && errno != EINTR) return Step::Closed;
    }
  }

  Step Receive() {
    char buffer[4096];
    std::size_t got = 0;
    const Step step = Transfer(POLLIN, got, [&] { return ::recv(socket_, buffer, sizeof buffer, 0); });
    if (step == Step::Done) received_.append(buffer, got);
    return step;
  }

  // Repeats one send or receive until it moves some bytes, through interruptions, waiting for the socket
  // where it would block. A peer that has gone, or any other failure, is Closed.
  template <typename Io>
  Step Transfer(short events, std::size_t& moved, const Io& io) const {
    for (;;) {
      const ssize_t done = io();
      if (done > 0) {
        moved = static_cast<std::size_t>(done);
        return Step::Done;
      }
      if (done < 0 && errno == EINTR) continue;
      if (done < 0 && errno == EAGAIN) {
        const Step ready = Wait(events);
        if (ready != Step::Done) return ready;
        continue;
      }
      return Step::Closed;
    }
  }

  int socket_;
  Clock::time_point deadline_;
  std::string received_;
};

// The bytes of a method call with no arguments, marshalled by libdbus.
std::string Marshalled(const MethodCall& call, dbus_uint32_t serial) {
  const Message message(dbus_message_new_method_call(call.destination, call.path, call.interface, call.member));
  if (!message) return {};
  dbus_message_set_serial(message.get(), serial);
  // A service that is not running is not started for a look: Qt would not start it either.
  dbus_message_set_auto_start(message.get(), FALSE);
  char* bytes = nullptr;
  int length = 0;
  if (!dbus_message_marshal(message.get(), &bytes, &length)) return {};
  std::string marshalled(bytes, static_cast<std::size_t>(length));
  dbus_free(bytes);
  return marshalled;
}

std::string Hex(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : text) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

enum class Connected { Yes, Unreachable, Silent };

// A non-blocking connection to the socket, within the deadline.
Connected Connect(const UnixSocket& target, Clock::time_point deadline, int& socket) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = target.abstract ? 1 : 0;
  if (target.name.size() + offset >= sizeof address.sun_path) return Connected::Unreachable;
  std::memcpy(address.sun_path + offset, target.name.data(), target.name.size());
  // An abstract name is exactly its bytes; a path ends at its NUL.
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + target.name.size() + (target.abstract ? 0 : 1));
  socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket < 0) return Connected::Unreachable;
  const auto* raw = reinterpret_cast<const sockaddr*>(&address);
  // A listener whose queue is full refuses a connection that does not wait (EAGAIN) where libdbus, which
  // waits, would hang: tried again until the deadline, and silent if it never gets in.
  int result = ::connect(socket, raw, length);
  while (result != 0 && errno == EAGAIN && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    result = ::connect(socket, raw, length);
  }
  if (result == 0) return Connected::Yes;
  // A unix socket connects, refuses with EAGAIN while the queue is full, or fails: it never reports a
  // connection in progress.
  const bool waiting = errno == EAGAIN;
  ::close(socket);
  socket = -1;
  return waiting ? Connected::Silent : Connected::Unreachable;
}

// A reply to `serial`: a method return or an error.
bool IsReplyTo(DBusMessage* message, dbus_uint32_t serial) {
  const int type = dbus_message_get_type(message);
  return (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) &&
         dbus_message_get_reply_serial(message) == serial;
}

std::optional<std::string> StringReply(DBusMessage* message) {
  if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return std::nullopt;
  DBusError error;
  dbus_error_init(&error);
  const char* text = nullptr;
  const bool read = dbus_message_get_args(message, &error, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
  dbus_error_free(&error);
  return read && text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// The whole exchange with a connected bus. Where the bus hangs up or says what a bus would not, libdbus
// gives up at once as well, so that counts as an answer.
BusProbe Converse(Connection& connection, const MethodCall* call) {
  BusProbe probe{.bus = BusAnswer::Answers};
  // The credentials byte, then the EXTERNAL mechanism with the user's id in hex, as libdbus sends it.
  const std::string user = std::to_string(::geteuid());
  std::string request("\0AUTH EXTERNAL ", 15);
  request += Hex(user) + "\r\n";
  std::string line;
  Step step = connection.Send(request);
  if (step == Step::Done) step = connection.ReadLine(line);
  if (step == Step::TimedOut) return {.bus = BusAnswer::Silent};
  if (step == Step::Closed || !line.starts_with("OK ")) return probe;

  std::string messages = "BEGIN\r\n";
  messages += Marshalled({DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"}, kHelloSerial);
  if (call != nullptr) messages += Marshalled(*call, kCallSerial);
  step = connection.Send(messages);
  bool helloAnswered = false;
  while (step == Step::Done) {
    Message message;
    step = connection.ReadMessage(message);
    if (step != Step::Done) break;
    if (IsReplyTo(message.get(), kHelloSerial)) {
      helloAnswered = true;
      if (call == nullptr) return probe;
    } else if (call != nullptr && IsReplyTo(message.get(), kCallSerial)) {
      probe.call = BusAnswer::Answers;
      probe.reply = StringReply(message.get());
      return probe;
    }
  }
  if (step == Step::TimedOut) {
    if (!helloAnswered) return {.bus = BusAnswer::Silent};
    probe.call = BusAnswer::Silent;
  } else if (helloAnswered) {
    probe.call = BusAnswer::Answers;  // it hung up on the call: nothing waits on it
  }
  return probe;
}

}  // namespace

std::optional<std::vector<AddressEntry>> ParseAddress(std::string_view address) {
  const std::string text(address);
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  DBusError error;
  dbus_error_init(&error);
  if (!dbus_parse_address(text.c_str(), &entries, &count, &error)) {
    dbus_error_free(&error);
    return std::nullopt;
  }
  std::vector<AddressEntry> parsed;
  for (int i = 0; i < count; ++i) {
    AddressEntry entry{.transport = dbus_address_entry_get_method(entries[i])};
    if (entry.transport == "unix") {
      if (const char* path = dbus_address_entry_get_value(entries[i], "path")) {
        entry.socket = UnixSocket{.name = path};
      } else if (const char* name = dbus_address_entry_get_value(entries[i], "abstract")) {
        entry.socket = UnixSocket{.name = name, .abstract = true};
      }
    }
    parsed.push_back(std::move(entry));
  }
  dbus_address_entries_free(entries);
  return parsed;
}

BusProbe ProbeBus(std::string_view address, std::chrono::milliseconds timeout, const MethodCall* call) {
  const auto deadline = Clock::now() + timeout;
  const std::optional<std::vector<AddressEntry>> entries = ParseAddress(address);
  if (!entries) return {};
  for (const AddressEntry& entry : *entries) {
    if (!entry.socket) return {};
    int socket = -1;
    switch (Connect(*entry.socket, deadline, socket)) {
      case Connected::Yes: {
        Connection connection(socket, deadline);
        return Converse(connection, call);
      }
      case Connected::Silent:
        return {.bus = BusAnswer::Silent};
      case Connected::Unreachable:
        break;  // libdbus goes on to the next entry too
    }
  }
  // Nothing to reach: a client fails at once.
  return {.bus = BusAnswer::Answers};
}

AccessibilityBus FindAccessibilityBus(const AccessibilitySources& sources, std::chrono::milliseconds timeout) {
  if (sources.environment && !sources.environment->empty()) {
    return {.answer = ProbeBus(*sources.environment, timeout).bus, .address = *sources.environment};
  }
  // Clients wait on the launcher for its status, whatever bus they then connect to.
  const auto launcherSilent = [](const BusProbe& session) {
    return session.bus == BusAnswer::Silent || session.call == BusAnswer::Silent;
  };
  std::optional<std::string> address;
  if (sources.rootWindow) address = sources.rootWindow();
  if (address && !address->empty()) {
    const BusAnswer answer = ProbeBus(*address, timeout).bus;
    if (answer != BusAnswer::Silent && sources.sessionBus && launcherSilent(sources.sessionBus())) {
      return {.answer = BusAnswer::Silent};
    }
    return {.answer = answer, .address = *address};
  }
  if (!sources.sessionBus) return {};
  const BusProbe session = sources.sessionBus();
  if (launcherSilent(session)) return {.answer = BusAnswer::Silent};
  if (!session.reply || session.reply->empty()) {
    return {.answer = session.bus == BusAnswer::Answers ? BusAnswer::Answers : BusAnswer::Unknown};
  }
  return {.answer = ProbeBus(*session.reply, timeout).bus, .address = *session.reply};
}

}  // namespace startup
