// A server of a test's own, run in the background for as long as the test holds it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace kelbast::testing {

// Started from `arguments` (the program found on PATH), it says where it listens in one line on
// descriptor 3, as Xvfb's -displayfd and dbus-daemon's --print-address do. Ended when dropped.
class TestServer {
 public:
  explicit TestServer(const std::vector<std::string>& arguments) {
    int printed[2];
    if (pipe2(printed, O_CLOEXEC) != 0) return;
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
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
