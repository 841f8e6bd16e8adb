// Runs a program with an environment of the test's own making and collects its output and how it ended.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kelbast::testing {

struct ProgramRun {
  bool stillRunning = false;  // it was running when the time was up, and was then killed
  int status = -1;            // its exit status, when it exited
  std::string out;
  std::string err;
};

// The program gets only `environment` (entries "NAME=value") and no arguments; after `seconds`, or as soon as
// `until` holds where one is given (asked every 50 ms), it is killed.
inline ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& environment, double seconds,
                             const std::function<bool()>& until = {}) {
  ProgramRun run;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return run;
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  pollfd fds[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || (until && until())) {
      run.stillRunning = true;
      break;
    }
    const auto wait = until ? std::min<long long>(left.count(), 50) : left.count();
    if (poll(fds, 2, static_cast<int>(wait)) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  if (run.stillRunning) kill(child, SIGKILL);
  int raw = 0;
  waitpid(child, &raw, 0);
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  if (!run.stillRunning && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
  return run;
}

}  // namespace kelbast::testing
