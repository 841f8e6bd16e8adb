// The address-space limit read before Qt starts, so that a limit too small ends the program at once.
#include "startup/address_space.h"

#include <sys/resource.h>
#include <unistd.h>

#include <string>

namespace startup {

void ExitWithoutAddressSpace(const char* program) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kAddressSpaceNeeded) {
    return;
  }
  const std::string line = std::string(program) + ": cannot start: the address-space limit of " +
                           std::to_string(limit.rlim_cur >> 20) + " MiB is below the " +
                           std::to_string(kAddressSpaceNeeded >> 20) + " MiB it needs (ulimit -v)\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
  // Nothing has started yet that an exit handler would have to stop.
  ::_exit(1);
}

}  // namespace startup
