// The look at the session bus: a bus that answers, one that is silent, and addresses it cannot judge.
#include "startup/session_bus_guard.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/scratch_directory.h"

namespace startup {
namespace {

using std::chrono::milliseconds;

// A listening socket at a fresh path; connections wait in its queue until someone accepts them.
class Listener {
 public:
  explicit Listener(const std::string& path, int backlog = 4) : path_(path) {
    socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(socket_, backlog), 0);
  }
  ~Listener() {
    ::close(socket_);
    std::filesystem::remove(path_);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // Answers one connection's first bytes as a bus does, with the mechanisms it offers.
  std::thread AnswerOnce() const {
    return std::thread([socket = socket_] {
      const int peer = ::accept(socket, nullptr, nullptr);
      char request[16];
      if (::recv(peer, request, sizeof request, 0) > 0) {
        static constexpr char kReply[] = "REJECTED EXTERNAL\r\n";
        ::send(peer, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
      }
      ::close(peer);
    });
  }

 private:
  std::string path_;
  int socket_ = -1;
};

class ProbeSessionBusTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(directory.empty()); }

  kelbast::testing::ScratchDirectory scratch;
  const std::string& directory = scratch.Path();
};

TEST_F(ProbeSessionBusTest, ABusThatAnswersIsLeftAlone) {
  const Listener bus(directory + "/bus");
  std::thread answer = bus.AnswerOnce();
  EXPECT_EQ(ProbeSessionBus("unix:path=" + directory + "/bus", milliseconds(5000)), BusAnswer::Answers);
  answer.join();
}

TEST_F(ProbeSessionBusTest, ABusThatTakesTheConnectionAndSaysNothingIsSilentInTime) {
  const Listener bus(directory + "/bus");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ProbeSessionBus("unix:path=" + directory + "/bus", milliseconds(300)), BusAnswer::Silent);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(250));   // it waited out its patience, near enough
  EXPECT_LT(waited, milliseconds(5000));  // and then gave up, where libdbus would wait on
}

TEST_F(ProbeSessionBusTest, ABusWhoseQueueIsFullIsSilentToo) {
  // Nobody accepts, and the one place in the queue is taken: a connection that waits would wait for good.
  const Listener bus(directory + "/bus", 0);
  const int first = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, (directory + "/bus").c_str(), sizeof address.sun_path - 1);
  const int taken = ::connect(first, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  EXPECT_TRUE(taken == 0 || errno == EAGAIN);
  EXPECT_EQ(ProbeSessionBus("unix:path=" + directory + "/bus", milliseconds(300)), BusAnswer::Silent);
  ::close(first);
}

TEST_F(ProbeSessionBusTest, EntriesAreTriedInOrderAsLibdbusDoes) {
  const Listener silent(directory + "/silent bus");
  const std::string missing = "unix:path=" + directory + "/missing";
  const std::string escaped = "unix:guid=0123,path=" + directory + "/silent%20bus";
  struct Case {
    std::string address;
    BusAnswer expected;
  };
  const Case cases[] = {
      {missing, BusAnswer::Answers},  // nothing there: libdbus fails at once, nothing waits
      {missing + ";" + escaped, BusAnswer::Silent},
      {escaped + ";" + missing, BusAnswer::Silent},
      {"unix:abstract=kelbast-no-such-bus-" + std::to_string(::getpid()), BusAnswer::Answers},
      {"", BusAnswer::Unknown},
      {"tcp:host=localhost,port=1", BusAnswer::Unknown},
      {"autolaunch:", BusAnswer::Unknown},
      {missing + ";unix:runtime=yes", BusAnswer::Unknown},
      {"unix:path=" + directory + "/silent%2", BusAnswer::Unknown},  // a broken escape
  };
  for (const Case& c : cases) EXPECT_EQ(ProbeSessionBus(c.address, milliseconds(200)), c.expected) << c.address;
}

}  // namespace
}  // namespace startup
