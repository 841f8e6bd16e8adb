// The address-space limit read before Qt starts.
#include "startup/address_space.h"

#include <sys/resource.h>

namespace startup {

// Compares the soft limit with kAddressSpaceNeeded; one that cannot be read, is unlimited or is
// large enough gives no message.
std::optional<std::string> AddressSpaceShortfall() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kAddressSpaceNeeded) {
    return std::nullopt;
  }
  // Shifting by 20 turns bytes into MiB, rounded down.
  return "cannot start: the address-space limit of " + std::to_string(limit.rlim_cur >> 20) + " MiB is below the " +
         std::to_string(kAddressSpaceNeeded >> 20) + " MiB it needs (ulimit -v)";
}

}  // namespace startup
