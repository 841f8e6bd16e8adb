// A server of a test's own, run in the background for as long as the test holds it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kelbast::testing {

// Whether `program` can be started as TestServer starts it: a path that can be run, or a name found in one
// of PATH's folders.
inline bool Installed(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "/usr/bin:/bin";
  while (!folders.empty()) {
    const std::string_view folder = folders.substr(0, folders.find(':'));
    folders.remove_prefix(std::min(folders.size(), folder.size() + 1));
    if (::access((std::string(folder.empty() ? "." : folder) + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Whether a test whose program is missing fails rather than skips: under KELBAST_NO_SKIP=1, as script/test
// runs the tests after installing everything they need.
inline bool MissingProgramsFail() {
  const char* value = std::getenv("KELBAST_NO_SKIP");
  return value != nullptr && std::string_view(value) == "1";
}

// Skips the test where `program` is not installed (fails it where MissingProgramsFail()). A macro, as
// GTEST_SKIP and FAIL return from the test itself.
#define KELBAST_SKIP_WITHOUT(program)                                                        \
  do {                                                                                       \
    if (!kelbast::testing::Installed(program)) {                                             \
      if (kelbast::testing::MissingProgramsFail()) FAIL() << "not installed: " << (program); \
      GTEST_SKIP() << "not installed: " << (program);                                        \
    }                                                                                        \
  } while (false)

// Started from `arguments` (the program found on PATH), it says where it listens in one line on
// descriptor 3, as Xvfb's -displayfd and dbus-daemon's --print-address do. Ended when dropped, and killed
// with the test's process however that ends, so that a crashed or killed test leaves no server running.
class TestServer {
 public:
  explicit TestServer(const std::vector<std::string>& arguments) {
    int printed[2];
    if (pipe2(printed, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Where the test ended before this was set, the server is not started at all.
      if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
      dup2(printed[1], 3);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    close(printed[1]);
    char c = 0;
    pollfd descriptor{printed[0], POLLIN, 0};
    while (poll(&descriptor, 1, 10000) > 0 && read(printed[0], &c, 1) == 1 && c != '\n') line_ += c;
    close(printed[0]);
  }
  ~TestServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // What it printed; empty where it printed nothing within ten seconds.
  const std::string& Line() const { return line_; }

 private:
  pid_t pid_ = -1;
  std::string line_;
};

}  // namespace kelbast::testing
