// The bus probe against buses that answer, that fall silent at each step, that refuse, and a real dbus-daemon.
#include "startup/bus_probe.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/run_program.h"
#include "tests/scratch_directory.h"
#include "tests/test_server.h"

namespace startup {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How far a fake bus goes with each client before it stops answering.
enum class Behaviour {
  SilentBeforeAuth,  // takes the connection and reads nothing
  RejectsAuth,       // offers no mechanism the client has, as a bus run for another user may
  SilentAfterAuth,   // lets the client in and answers no message, not even Hello
  SilentAfterHello,  // answers Hello and nothing else
  HangsUpAtHello,    // lets the client in, and hangs up on its first call, Hello
  HangsUpAfterHello,
  HangsUpWithTheReply,  // once the call after Hello has come, answers Hello and hangs up, the call unread
  AnswersWithError,     // answers Hello, and every other call with an error
  Answers,              // answers Hello, and every other call with `reply`
};

// An abstract name is marked by a zero first byte, left from the zeroed struct, and has no
// terminator, since the kernel counts each byte within the length as part of the name. A path
// starts at the first byte and has its terminator counted. The name has to fit into sun_path.
sockaddr_un SocketAddress(const std::string& name, bool abstract, socklen_t& length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  std::memcpy(address.sun_path + offset, name.data(), std::min(name.size(), sizeof address.sun_path - 1 - offset));
  // With sun_path at offset 2, the path "/tmp/bus" gives 2 + 0 + 8 + 1 = 11, and the abstract name
  // "ab" gives 2 + 1 + 2 + 0 = 5. One byte too many would name a different abstract socket.
  length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
  return address;
}

// Takes over the caller's reference and releases it, so a message can be built in the call itself.
// The serial is set by hand because no DBusConnection sends the message and would number it.
std::string Marshalled(DBusMessage* message, dbus_uint32_t serial) {
  dbus_message_set_serial(message, serial);
  char* bytes = nullptr;
  int length = 0;
  EXPECT_TRUE(dbus_message_marshal(message, &bytes, &length));
  // Copied by length, as a marshalled message holds zero bytes.
  std::string marshalled(bytes, static_cast<std::size_t>(length));
  dbus_free(bytes);
  dbus_message_unref(message);
  return marshalled;
}

// A bus in a thread of the test, speaking the protocol as far as its behaviour says, through libdbus's
// own marshalling. It serves any number of clients, one poll() loop for all.
class FakeBus {
 public:
  // Binding and listening come before the thread starts, so a client may connect as soon as the
  // constructor returns: the connection waits in the queue until Serve() accepts it. The thread
  // starts last, when the members it reads are set.
  FakeBus(std::string name, Behaviour behaviour, bool abstract = false, std::string reply = {})
      : name_(std::move(name)), abstract_(abstract), behaviour_(behaviour), reply_(std::move(reply)) {
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un address = SocketAddress(name_, abstract_, length);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length), 0) << std::strerror(errno);
    EXPECT_EQ(::listen(listener_, 8), 0);
    // Nothing is ever written to this pipe. Closing its write end is the signal, which poll()
    // reports on the read end as a hang-up.
    EXPECT_EQ(::pipe2(stop_, O_CLOEXEC), 0);
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters: closing the write end wakes Serve() out of its endless poll(), the thread
  // is joined, and then the descriptors it was polling are closed.
  ~FakeBus() {
    ::close(stop_[1]);
    thread_.join();
    ::close(stop_[0]);
    ::close(listener_);
    // A bound path outlives its socket, and a later bind() to it would fail.
    // EachStepOfTheExchangeIsBoundedAndJudged binds the same path anew for each case.
    if (!abstract_) ::unlink(name_.c_str());
  }
  FakeBus(const FakeBus&) = delete;
  FakeBus& operator=(const FakeBus&) = delete;

  // The name "silent bus,;=%" becomes "silent%20bus%2c%3b%3d%25". Unescaped, the comma and the
  // semicolon would end the value or the whole entry.
  std::string Address() const {
    // Every byte that is not plainly safe escaped, as a desktop may write it.
    std::string escaped;
    for (const char c : name_) {
      if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_/.\\*", c) != nullptr) {
        escaped += c;
      } else {
        // Room for the percent sign, two digits and the terminator.
        char hex[4];
        // Without the cast a byte such as 0xe9 could be widened as a negative number and come out
        // as "%ffffffe9", cut here to "%ff".
        std::snprintf(hex, sizeof hex, "%%%02x", static_cast<unsigned char>(c));
        escaped += hex;
      }
    }
    return std::string(abstract_ ? "unix:abstract=" : "unix:path=") + escaped;
  }

  // The members of the calls the bus was asked, in order.
  std::vector<std::string> Calls() {
    // The bus's thread may be appending at this moment, so the caller gets a copy made under the
    // lock. The list covers the clients of this bus together, not one connection.
    const std::scoped_lock hold(lock_);
    return calls_;
  }

  // When clients connected, and when those that hung up did (a bus silent before authentication reads
  // nothing, and sees no hang-up).
  std::vector<Clock::time_point> Opened() {
    const std::scoped_lock hold(lock_);
    return opened_;
  }
  std::vector<Clock::time_point> Closed() {
    const std::scoped_lock hold(lock_);
    return closed_;
  }

 private:
  struct Client {
    // Bytes taken from the socket and not yet used. A stream may split a line or a message, or
    // join several, so the rest stays here for the next Read().
    std::string received;
    // Set by BEGIN, where the exchange changes from text lines to binary messages.
    bool begun = false;
    bool first = true;  // the credentials byte still to come
  };

  void Serve() {
    std::map<int, Client> clients;
    for (;;) {
      std::vector<pollfd> descriptors{{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      if (behaviour_ != Behaviour::SilentBeforeAuth) {
        for (const auto& [fd, client] : clients) descriptors.push_back({fd, POLLIN, 0});
      }
      if (::poll(descriptors.data(), descriptors.size(), -1) < 0) continue;
      if (descriptors[0].revents != 0) break;
      if (descriptors[1].revents != 0) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
          clients[client] = {};
          const std::scoped_lock hold(lock_);
          opened_.push_back(Clock::now());
        }
      }
      for (std::size_t i = 2; i < descriptors.size(); ++i) {
        if (descriptors[i].revents == 0) continue;
        const int fd = descriptors[i].fd;
        if (!Read(fd, clients[fd])) {
          ::close(fd);
          clients.erase(fd);
          const std::scoped_lock hold(lock_);
          closed_.push_back(Clock::now());
        }
      }
    }
    for (const auto& [fd, client] : clients) ::close(fd);
  }

  // False when the client is to be dropped.
  bool Read(int fd, Client& client) {
    if (behaviour_ == Behaviour::HangsUpWithTheReply) return ReadAndHangUp(fd, client);
    char buffer[4096];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    client.received.append(buffer, static_cast<std::size_t>(got));
    if (client.first) {
      client.received.erase(0, 1);
      client.first = false;
    }
    while (!client.begun) {
      const std::size_t end = client.received.find("\r\n");
      if (end == std::string::npos) return true;
      const std::string line = client.received.substr(0, end);
      client.received.erase(0, end + 2);
      if (line == "BEGIN") {
        client.begun = true;
      } else if (line.starts_with("AUTH")) {
        Send(fd, behaviour_ == Behaviour::RejectsAuth ? "REJECTED DBUS_COOKIE_SHA1\r\n"
                                                      : "OK 0123456789abcdef0123456789abcdef\r\n");
      } else {
        Send(fd, "ERROR\r\n");
      }
    }
    while (client.received.size() >= DBUS_MINIMUM_HEADER_SIZE) {
      const int needed =
          dbus_message_demarshal_bytes_needed(client.received.data(), static_cast<int>(client.received.size()));
      if (needed <= 0 || client.received.size() < static_cast<std::size_t>(needed)) return needed >= 0;
      DBusMessage* call = dbus_message_demarshal(client.received.data(), needed, nullptr);
      client.received.erase(0, static_cast<std::size_t>(needed));
      if (call == nullptr) return false;
      const bool keep = Answer(fd, call);
      dbus_message_unref(call);
      if (!keep) return false;
    }
    return true;
  }

  // Takes from the socket only what it answers: the authentication's lines one by one, then Hello once the
  // call after it has begun to come. Hello's reply goes out and the bus hangs up with the call unread, so
  // that the client finds the reply, and the connection reset, in one read.
  bool ReadAndHangUp(int fd, Client& client) {
    char buffer[4096];
    const ssize_t peeked = ::recv(fd, buffer, sizeof buffer, MSG_PEEK);
    if (peeked <= 0) return false;
    const std::string_view waiting(buffer, static_cast<std::size_t>(peeked));
    if (!client.begun) {
      const std::size_t end = waiting.find("\r\n");
      if (end == std::string_view::npos) return true;
      const ssize_t line = static_cast<ssize_t>(end + 2);
      if (::recv(fd, buffer, static_cast<std::size_t>(line), 0) != line) return false;
      std::string text(buffer, end);
      if (client.first) text.erase(0, 1);
      client.first = false;
      if (text == "BEGIN") {
        client.begun = true;
      } else {
        Send(fd, text.starts_with("AUTH") ? "OK 0123456789abcdef0123456789abcdef\r\n" : "ERROR\r\n");
      }
      return true;
    }
    if (waiting.size() < DBUS_MINIMUM_HEADER_SIZE) return true;
    const int needed = dbus_message_demarshal_bytes_needed(buffer, static_cast<int>(peeked));
    if (needed <= 0) return false;
    if (peeked <= needed) return true;  // the call after Hello has not begun to come
    if (::recv(fd, buffer, static_cast<std::size_t>(needed), 0) != needed) return false;
    DBusMessage* hello = dbus_message_demarshal(buffer, needed, nullptr);
    if (hello == nullptr) return false;
    Answer(fd, hello);
    dbus_message_unref(hello);
    return false;
  }

  bool Answer(int fd, DBusMessage* call) {
    const std::string member = dbus_message_get_member(call) != nullptr ? dbus_message_get_member(call) : "";
    {
      const std::scoped_lock hold(lock_);
      calls_.push_back(member);
    }
    if (behaviour_ == Behaviour::SilentAfterAuth) return true;
    if (behaviour_ == Behaviour::HangsUpAtHello) return false;
    if (member == "Hello") {
      DBusMessage* reply = dbus_message_new_method_return(call);
      const char* unique = ":1.1";
      dbus_message_append_args(reply, DBUS_TYPE_STRING, &unique, DBUS_TYPE_INVALID);
      Send(fd, Marshalled(reply, ++serial_));
      return behaviour_ != Behaviour::HangsUpAfterHello;
    }
    if (behaviour_ == Behaviour::AnswersWithError) {
      Send(fd, Marshalled(dbus_message_new_error(call, DBUS_ERROR_SERVICE_UNKNOWN, "no such name"), ++serial_));
    } else if (behaviour_ == Behaviour::Answers) {
      DBusMessage* reply = dbus_message_new_method_return(call);
      const char* text = reply_.c_str();
      dbus_message_append_args(reply, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
      Send(fd, Marshalled(reply, ++serial_));
    }
    return true;
  }

  // A client may give up and close before its answer is sent. MSG_NOSIGNAL turns that into an
  // ignored error, where SIGPIPE would end the whole test program.
  static void Send(int fd, const std::string& bytes) { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

  std::string name_;
  bool abstract_;
  Behaviour behaviour_;
  std::string reply_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  dbus_uint32_t serial_ = 0;
  std::mutex lock_;
  std::vector<std::string> calls_;
  std::vector<Clock::time_point> opened_;
  std::vector<Clock::time_point> closed_;
  std::thread thread_;
};

class BusProbeTest : public ::testing::Test {
 protected:
  // With an empty path, directory + "/bus" would be "/bus", in the root of the file system.
  void SetUp() override { ASSERT_FALSE(directory.empty()); }

  // Abstract names lie outside the scratch directory and are shared with other processes, so the
  // process id keeps test runs at the same time apart.
  std::string AbstractName(const std::string& what) const {
    return "kelbast-test-" + what + "-" + std::to_string(::getpid());
  }

  // Has to be declared before `directory`, which is bound to its path.
  kelbast::testing::ScratchDirectory scratch;
  const std::string& directory = scratch.Path();
};

TEST_F(BusProbeTest, EachStepOfTheExchangeIsBoundedAndJudged) {
  struct Case {
    Behaviour behaviour;
    BusAnswer bus;
    BusAnswer call;
    std::vector<std::string> calls;  // what the bus was asked
  };
  const Case cases[] = {
      {Behaviour::Answers, BusAnswer::Answers, BusAnswer::Answers, {"Hello", "GetAddress"}},
      {Behaviour::SilentBeforeAuth, BusAnswer::Silent, BusAnswer::Unknown, {}},
      {Behaviour::RejectsAuth, BusAnswer::Answers, BusAnswer::Unknown, {}},
      {Behaviour::SilentAfterAuth, BusAnswer::Silent, BusAnswer::Unknown, {"Hello", "GetAddress"}},
      {Behaviour::SilentAfterHello, BusAnswer::Answers, BusAnswer::Silent, {"Hello", "GetAddress"}},
      {Behaviour::HangsUpAtHello, BusAnswer::Answers, BusAnswer::Answers, {"Hello"}},
      {Behaviour::HangsUpAfterHello, BusAnswer::Answers, BusAnswer::Answers, {"Hello"}},
      {Behaviour::AnswersWithError, BusAnswer::Answers, BusAnswer::Answers, {"Hello", "GetAddress"}},
  };
  for (const Case& c : cases) {
    FakeBus bus(directory + "/bus", c.behaviour, false, "unix:path=/elsewhere");
    // Silence is waited out for 300 ms; a bus that answers is given time enough on any machine, however
    // busy, since its answer, not the deadline, ends the probe.
    const bool silent = c.bus == BusAnswer::Silent || c.call == BusAnswer::Silent;
    const auto start = Clock::now();
    const BusProbe probe =
        ProbeBus(bus.Address(), silent ? milliseconds(300) : milliseconds(10000), &kAccessibilityBusAddress);
    const auto waited = Clock::now() - start;
    const auto index = static_cast<int>(c.behaviour);
    EXPECT_EQ(probe.bus, c.bus) << index;
    EXPECT_EQ(probe.call, c.call) << index;
    EXPECT_EQ(probe.reply.has_value(), c.behaviour == Behaviour::Answers) << index;
    if (silent) {
      EXPECT_LT(waited, milliseconds(800)) << index;  // it gave up on silence, where libdbus waits on,
      EXPECT_GE(waited, milliseconds(250)) << index;  // and waited out its patience first, near enough
    }
    // The bus may still be reading the last call when the probe has its answer.
    for (int i = 0; i < 100 && bus.Calls().size() < c.calls.size(); ++i) std::this_thread::sleep_for(milliseconds(10));
    EXPECT_EQ(bus.Calls(), c.calls) << index;
  }
}

// A bus that answers and hangs up at once is judged as one that answered, every time, however the reply
// and the hang-up fall between the probe's reads.
TEST_F(BusProbeTest, AReplyThatComesWithTheHangUpCountsEveryTime) {
  FakeBus bus(directory + "/bus", Behaviour::HangsUpWithTheReply);
  int misjudged = 0;
  std::string last;
  for (int i = 0; i < 200; ++i) {
    const BusProbe probe = ProbeBus(bus.Address(), milliseconds(5000), &kAccessibilityBusAddress);
    if (probe.bus != BusAnswer::Answers || probe.call != BusAnswer::Answers || probe.reply) {
      ++misjudged;
      last = "bus " + std::to_string(int(probe.bus)) + ", call " + std::to_string(int(probe.call));
    }
  }
  EXPECT_EQ(misjudged, 0) << "of 200 probes; the last: " << last;
}

TEST_F(BusProbeTest, TheCallsReplyIsReadAsLibdbusWroteIt) {
  // The comma and equals signs belong to the address and must come back untouched, not taken apart
  // or unescaped.
  const std::string address = "unix:path=/run/user/1000/at-spi/bus_0,guid=0123456789abcdef0123456789abcdef";
  FakeBus bus(directory + "/bus", Behaviour::Answers, false, address);
  const BusProbe probe = ProbeBus(bus.Address(), milliseconds(2000), &kAccessibilityBusAddress);
  EXPECT_EQ(probe.bus, BusAnswer::Answers);
  EXPECT_EQ(probe.reply, address);
  // Without a call, Hello is all the bus is asked.
  EXPECT_EQ(ProbeBus(bus.Address(), milliseconds(2000)).call, BusAnswer::Unknown);
}

// The probe has to bound connect() itself, not just the reading that follows it.
TEST_F(BusProbeTest, AListenerWhoseQueueIsFullIsSilent) {
  // Nobody accepts, and the one place in the queue is taken: a connection that waits would wait for good.
  const std::string path = directory + "/bus";
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t length = 0;
  const sockaddr_un address = SocketAddress(path, false, length);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 0), 0);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, so that a full queue is reported at once as EAGAIN. A blocking connect() would
    // hang the test here.
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    ASSERT_GE(client, 0) << std::strerror(errno);
    // Kept before connecting, so that the socket that finds the queue full is closed at the end
    // too.
    queued.push_back(client);
    // Leaves the loop at once, so that errno below is still the one from this connect().
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), length) != 0) break;
  }
  ASSERT_EQ(errno, EAGAIN) << "the queue never filled";
  EXPECT_EQ(ProbeBus("unix:path=" + path, milliseconds(300)).bus, BusAnswer::Silent);
  for (const int client : queued) ::close(client);
  ::close(listener);
}

TEST_F(BusProbeTest, EntriesAreTriedInOrderAsLibdbusDoes) {
  FakeBus silent(directory + "/silent bus,;=%", Behaviour::SilentBeforeAuth);
  FakeBus answering(AbstractName("answering"), Behaviour::Answers, true);
  const std::string missing = "unix:path=" + directory + "/missing";
  // A socket left behind by a bus that has gone: connecting is refused at once.
  const std::string gone = directory + "/gone";
  {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un address = SocketAddress(gone, false, length);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), length), 0);
    ::close(socket);
  }
  struct Case {
    std::string address;
    BusAnswer expected;
  };
  const Case cases[] = {
      {missing, BusAnswer::Answers},  // nothing there: libdbus fails at once, nothing waits
      {"unix:path=" + gone, BusAnswer::Answers},
      {"unix:path=" + gone + ";" + silent.Address(), BusAnswer::Silent},
      {"unix:abstract=" + AbstractName("missing"), BusAnswer::Answers},
      {answering.Address(), BusAnswer::Answers},
      {missing + ";" + silent.Address(), BusAnswer::Silent},
      {silent.Address() + ";" + answering.Address(), BusAnswer::Silent},
      {missing + ";" + answering.Address() + ";" + silent.Address(), BusAnswer::Answers},
      {"unix:guid=0123456789abcdef0123456789abcdef," + silent.Address().substr(5), BusAnswer::Silent},
      {"", BusAnswer::Unknown},
      {"tcp:host=localhost,port=1", BusAnswer::Unknown},
      {"autolaunch:", BusAnswer::Unknown},
      {"disabled:", BusAnswer::Unknown},
      {missing + ";unix:runtime=yes", BusAnswer::Unknown},
      {answering.Address() + ";tcp:host=localhost,port=1", BusAnswer::Answers},
      {"unix:path=" + directory + "/silent%2", BusAnswer::Unknown},  // a broken escape
      {"unix", BusAnswer::Unknown},
  };
  // Silence waited out for 300 ms, and time enough on a busy machine for a bus that answers.
  for (const Case& c : cases) {
    const milliseconds patience = c.expected == BusAnswer::Silent ? milliseconds(300) : milliseconds(10000);
    EXPECT_EQ(ProbeBus(c.address, patience).bus, c.expected) << c.address;
  }
}

// What the probe finds, given where a client looks.
TEST_F(BusProbeTest, TheAccessibilityBusIsFoundInTheDesktopsOrder) {
  FakeBus accessibility(directory + "/a11y", Behaviour::Answers);
  FakeBus silentAccessibility(directory + "/silent-a11y", Behaviour::SilentAfterAuth);
  FakeBus session(directory + "/session", Behaviour::Answers, false, accessibility.Address());
  FakeBus sessionPointingAtSilence(directory + "/session2", Behaviour::Answers, false, silentAccessibility.Address());
  FakeBus sessionWithoutLauncher(directory + "/session3", Behaviour::AnswersWithError);
  FakeBus sessionWithStoppedLauncher(directory + "/session4", Behaviour::SilentAfterHello);
  FakeBus silentSession(directory + "/session5", Behaviour::SilentBeforeAuth);
  int rootWindowReads = 0;
  int sessionProbes = 0;
  // Silence waited out for 300 ms, and time enough on a busy machine where every bus asked answers.
  milliseconds patience(300);
  const auto root = [&rootWindowReads](const std::optional<std::string>& value) {
    return [&rootWindowReads, value] {
      ++rootWindowReads;
      return value;
    };
  };
  const auto probed = [&sessionProbes, &patience](const std::string& address) {
    return [&sessionProbes, &patience, address] {
      ++sessionProbes;
      return ProbeBus(address, patience, &kAccessibilityBusAddress);
    };
  };
  struct Case {
    const char* what;
    AccessibilitySources sources;
    AccessibilityBus expected;
    int rootWindowReads;
    int sessionProbes;
  };
  const Case cases[] = {
      {"the variable first, alone",
       {accessibility.Address(), root(silentAccessibility.Address()), probed(silentSession.Address())},
       {BusAnswer::Answers, accessibility.Address()},
       0,
       0},
      {"a silent bus in the variable",
       {silentAccessibility.Address(), root(accessibility.Address()), probed(session.Address())},
       {BusAnswer::Silent, silentAccessibility.Address()},
       0,
       0},
      {"an empty variable counts as none",
       {"", root(accessibility.Address()), nullptr},
       {BusAnswer::Answers, accessibility.Address()},
       1,
       0},
      {"the root window before the session bus's address",
       {std::nullopt, root(silentAccessibility.Address()), probed(session.Address())},
       {BusAnswer::Silent, silentAccessibility.Address()},
       1,
       0},
      {"the session bus's address where the root window has none",
       {std::nullopt, root(std::nullopt), probed(session.Address())},
       {BusAnswer::Answers, accessibility.Address()},
       1,
       1},
      {"not X11",
       {std::nullopt, nullptr, probed(session.Address())},
       {BusAnswer::Answers, accessibility.Address()},
       0,
       1},
      {"the session bus points at silence",
       {std::nullopt, nullptr, probed(sessionPointingAtSilence.Address())},
       {BusAnswer::Silent, silentAccessibility.Address()},
       0,
       1},
      {"no launcher",
       {std::nullopt, nullptr, probed(sessionWithoutLauncher.Address())},
       {BusAnswer::Answers, ""},
       0,
       1},
      {"no launcher, and the root window's bus",
       {std::nullopt, root(accessibility.Address()), probed(sessionWithoutLauncher.Address())},
       {BusAnswer::Answers, accessibility.Address()},
       1,
       1},
      // Its status is read even where the root window gives the address.
      {"a stopped launcher",
       {std::nullopt, root(accessibility.Address()), probed(sessionWithStoppedLauncher.Address())},
       {BusAnswer::Silent, ""},
       1,
       1},
      {"a stopped launcher, and no root window",
       {std::nullopt, nullptr, probed(sessionWithStoppedLauncher.Address())},
       {BusAnswer::Silent, ""},
       0,
       1},
      {"a silent session bus",
       {std::nullopt, root(accessibility.Address()), probed(silentSession.Address())},
       {BusAnswer::Silent, ""},
       1,
       1},
      {"a session bus not tried here, and the root window's bus",
       {std::nullopt, root(accessibility.Address()), probed("tcp:host=localhost,port=1")},
       {BusAnswer::Answers, accessibility.Address()},
       1,
       1},
      {"a session bus not tried here alone",
       {std::nullopt, nullptr, probed("autolaunch:")},
       {BusAnswer::Unknown, ""},
       0,
       1},
      {"nowhere to look", {std::nullopt, nullptr, nullptr}, {BusAnswer::Unknown, ""}, 0, 0},
      {"a transport not tried here",
       {"tcp:host=localhost,port=1", nullptr, nullptr},
       {BusAnswer::Unknown, "tcp:host=localhost,port=1"},
       0,
       0},
  };
  for (const Case& c : cases) {
    rootWindowReads = sessionProbes = 0;
    patience = c.expected.answer == BusAnswer::Silent ? milliseconds(300) : milliseconds(10000);
    const AccessibilityBus found = FindAccessibilityBus(c.sources, patience);
    EXPECT_EQ(found.answer, c.expected.answer) << c.what;
    EXPECT_EQ(found.address, c.expected.address) << c.what;
    EXPECT_EQ(rootWindowReads, c.rootWindowReads) << c.what;
    EXPECT_EQ(sessionProbes, c.sessionProbes) << c.what;
  }
}

// The program itself gives a silent session bus and a silent accessibility bus named outright one patience
// of two seconds between them, from its first connection to its last hang-up, and goes on past them.
TEST_F(BusProbeTest, TheProgramGivesSilentBusesTwoSecondsInAll) {
  FakeBus session(directory + "/session", Behaviour::SilentAfterAuth);
  FakeBus accessibility(directory + "/a11y", Behaviour::SilentAfterAuth);
  const auto bothGivenUp = [&] { return !session.Closed().empty() && !accessibility.Closed().empty(); };
  const kelbast::testing::ProgramRun run = kelbast::testing::RunProgram(
      KELBAST_PROGRAM,
      {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + directory, "PATH=/usr/bin:/bin",
       "DBUS_SESSION_BUS_ADDRESS=" + session.Address(), "AT_SPI_BUS_ADDRESS=" + accessibility.Address()},
      30, bothGivenUp);
  EXPECT_TRUE(run.stillRunning) << "the program ended beside its silent buses: " << run.err;
  std::vector<Clock::time_point> opened = session.Opened(), closed = session.Closed();
  for (const Clock::time_point at : accessibility.Opened()) opened.push_back(at);
  for (const Clock::time_point at : accessibility.Closed()) closed.push_back(at);
  ASSERT_EQ(opened.size(), 2u) << "each bus is asked once";
  ASSERT_EQ(closed.size(), 2u) << "each bus is given up on once";
  const auto waited = std::chrono::duration_cast<milliseconds>(*std::max_element(closed.begin(), closed.end()) -
                                                               *std::min_element(opened.begin(), opened.end()));
  EXPECT_GE(waited, milliseconds(1900));
  EXPECT_LE(waited, milliseconds(2500)) << "two seconds of patience and a loaded machine's half second";
}

// The real bus daemon, as every desktop runs it: it answers Hello, and has no launcher to answer GetAddress.
TEST_F(BusProbeTest, ARealBusDaemonAnswers) {
  KELBAST_SKIP_WITHOUT("dbus-daemon");
  const std::string config = directory + "/session.conf";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the daemon reads it. With unix:dir the daemon picks a socket name of its own inside the
  // scratch directory.
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir="
                        << directory
                        << "</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
  // The daemon writes its address to descriptor 3, where Line() gets it from, and --nofork keeps
  // it in the process that was started.
  const kelbast::testing::TestServer daemon(
      {"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=3"});
  const std::string& address = daemon.Line();
  ASSERT_FALSE(address.empty()) << "dbus-daemon printed no address";

  BusProbe probe = ProbeBus(address, milliseconds(5000), &kAccessibilityBusAddress);
  EXPECT_EQ(probe.bus, BusAnswer::Answers);
  EXPECT_EQ(probe.call, BusAnswer::Answers);  // an error: nobody has the name
  // An error counts as an answer but carries no address.
  EXPECT_FALSE(probe.reply);
  // Hands over the result obtained above, so the same exchange is judged without asking the daemon
  // again.
  const AccessibilityBus found =
      FindAccessibilityBus({std::nullopt, nullptr, [&probe] { return probe; }}, milliseconds(5000));
  EXPECT_EQ(found.answer, BusAnswer::Answers);
  // An answer with no address: the session bus works, and there is no accessibility bus to name.
  EXPECT_EQ(found.address, "");
}

}  // namespace
}  // namespace startup
