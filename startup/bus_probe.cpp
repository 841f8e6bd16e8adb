// Talks to a bus through libdbus just far enough to know it answers, within one deadline.
#include "startup/bus_probe.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace startup {
namespace {

using Clock = std::chrono::steady_clock;

struct ConnectionClose {
  void operator()(DBusConnection* connection) const {
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
  }
};
using Connection = std::unique_ptr<DBusConnection, ConnectionClose>;

struct PendingUnref {
  void operator()(DBusPendingCall* pending) const {
    dbus_pending_call_cancel(pending);
    dbus_pending_call_unref(pending);
  }
};
using Pending = std::unique_ptr<DBusPendingCall, PendingUnref>;

struct MessageUnref {
  void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

// The address's leading unix-socket entries as an address of their own, and whether more follow. Other
// transports are not tried: autolaunch: starts a bus of its own, and a tcp connect can wait for minutes.
struct UnixEntries {
  std::string address;
  bool more = false;
};

std::optional<UnixEntries> LeadingUnixEntries(std::string_view address) {
  const std::string text(address);
  DBusAddressEntry** entries = nullptr;
  int count = 0;
  if (!dbus_parse_address(text.c_str(), &entries, &count, nullptr)) return std::nullopt;
  UnixEntries leading;
  for (int i = 0; i < count; ++i) {
    const char* key = nullptr;
    const char* name = nullptr;
    if (std::string_view(dbus_address_entry_get_method(entries[i])) == "unix") {
      for (const char* socketKey : {"path", "abstract"}) {
        name = dbus_address_entry_get_value(entries[i], key = socketKey);
        if (name != nullptr) break;
      }
    }
    char* escaped = name != nullptr ? dbus_address_escape_value(name) : nullptr;
    if (escaped == nullptr) {
      leading.more = true;
      break;
    }
    leading.address += std::string(leading.address.empty() ? "" : ";") + "unix:" + key + "=" + escaped;
    dbus_free(escaped);
  }
  dbus_address_entries_free(entries);
  return leading;
}

enum class Opened { Yes, Unreachable, Silent };

// libdbus's connect() waits for good on a bus whose listen queue stays full, so it runs on a thread of its
// own, left behind at the deadline with the connection it alone holds; it ends when the connect does.
Opened Open(const std::string& address, Clock::time_point deadline, Connection& connection) {
  struct Attempt {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    DBusConnection* connection = nullptr;
  };
  const auto attempt = std::make_shared<Attempt>();
  const auto open = [attempt, address] {
    DBusConnection* opened = dbus_connection_open_private(address.c_str(), nullptr);
    const std::scoped_lock hold(attempt->lock);
    if (attempt->abandoned) {
      if (opened != nullptr) ConnectionClose{}(opened);
      return;
    }
    attempt->connection = opened;
    attempt->finished = true;
    attempt->done.notify_one();
  };
  try {
    std::thread(open).detach();
  } catch (const std::system_error&) {
    open();  // no thread to be had: connecting here is the best left
  }
  std::unique_lock hold(attempt->lock);
  if (!attempt->done.wait_until(hold, deadline, [&attempt] { return attempt->finished; })) {
    attempt->abandoned = true;
    return Opened::Silent;
  }
  connection.reset(attempt->connection);
  return connection ? Opened::Yes : Opened::Unreachable;
}

Pending Ask(DBusConnection* connection, const MethodCall& call) {
  const Message message(dbus_message_new_method_call(call.destination, call.path, call.interface, call.member));
  if (!message) return {};
  // A service that is not running is not started for a look: Qt would not start it either.
  dbus_message_set_auto_start(message.get(), FALSE);
  DBusPendingCall* pending = nullptr;
  // libdbus's own timeouts run only in a main loop; the deadline stands in for them.
  if (!dbus_connection_send_with_reply(connection, message.get(), &pending, DBUS_TIMEOUT_INFINITE)) return {};
  return Pending(pending);
}

bool Completed(const Pending& pending) { return pending && dbus_pending_call_get_completed(pending.get()); }

std::optional<std::string> StringReply(const Pending& pending) {
  const Message reply(dbus_pending_call_steal_reply(pending.get()));
  const char* text = nullptr;
  // An error's message is a string as well.
  if (!reply || dbus_message_get_type(reply.get()) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
      !dbus_message_get_args(reply.get(), nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID)) {
    return std::nullopt;
  }
  return text;
}

// Hello, and `call` where given, until both are answered, the bus hangs up (an answer too) or time runs out.
BusProbe Converse(DBusConnection* connection, const MethodCall* call, Clock::time_point deadline) {
  const Pending hello = Ask(connection, {DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"});
  const Pending asked = call != nullptr ? Ask(connection, *call) : Pending{};
  bool open = hello != nullptr && (call == nullptr || asked != nullptr);
  while (open && !(Completed(hello) && (call == nullptr || Completed(asked)))) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    open = dbus_connection_read_write_dispatch(connection, static_cast<int>(left));
  }
  if (!Completed(hello)) {
    if (open) return {.bus = BusAnswer::Silent};
    // It hung up. Hello's reply cannot count: libdbus may close on a hang-up without reading what came before.
    if (call == nullptr || !dbus_connection_get_is_authenticated(connection)) return {.bus = BusAnswer::Answers};
    return {.bus = BusAnswer::Answers, .call = BusAnswer::Answers};
  }
  BusProbe probe{.bus = BusAnswer::Answers};
  if (call == nullptr) return probe;
  if (Completed(asked)) {
    probe.call = BusAnswer::Answers;
    probe.reply = StringReply(asked);
  } else {
    probe.call = open ? BusAnswer::Silent : BusAnswer::Answers;  // hung up on the call: nothing waits on it
  }
  return probe;
}

}  // namespace

BusProbe ProbeBus(std::string_view address, std::chrono::milliseconds timeout, const MethodCall* call) {
  const auto deadline = Clock::now() + timeout;
  const std::optional<UnixEntries> entries = LeadingUnixEntries(address);
  if (!entries) return {};
  Connection connection;
  switch (entries->address.empty() ? Opened::Unreachable : Open(entries->address, deadline, connection)) {
    case Opened::Yes:
      return Converse(connection.get(), call, deadline);
    case Opened::Silent:
      return {.bus = BusAnswer::Silent};
    case Opened::Unreachable:
      break;
  }
  // A client would go on to an entry of another transport; with none left, it fails at once.
  return {.bus = entries->more ? BusAnswer::Unknown : BusAnswer::Answers};
}

AccessibilityBus FindAccessibilityBus(const AccessibilitySources& sources, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const auto probe = [deadline](const std::string& address) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return ProbeBus(address, std::max(left, std::chrono::milliseconds(0))).bus;
  };
  if (sources.environment && !sources.environment->empty()) {
    return {.answer = probe(*sources.environment), .address = *sources.environment};
  }
  // Clients wait on the launcher for its status, whatever bus they then connect to.
  const auto launcherSilent = [](const BusProbe& session) {
    return session.bus == BusAnswer::Silent || session.call == BusAnswer::Silent;
  };
  std::optional<std::string> address;
  if (sources.rootWindow) address = sources.rootWindow();
  if (address && !address->empty()) {
    const BusAnswer answer = probe(*address);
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
  return {.answer = probe(*session.reply), .address = *session.reply};
}

}  // namespace startup
