// The address-space and open-file limits read before Qt starts, and the allocator kept within the first.
#include "startup/limits.h"

#include <QThread>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>

namespace startup {
namespace {

std::optional<std::uint64_t> Limit(int resource) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return limit.rlim_cur;
}

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

}  // namespace

std::uint64_t AddressSpaceNeeded(int cores) {
  return std::max<std::uint64_t>(512, 8 * (std::uint64_t(std::max(cores, 0)) + 32)) * kMiB;
}

std::optional<std::string> LimitShortfall() {
  // The cores as Qt counts them for its helper threads.
  const std::uint64_t needed = AddressSpaceNeeded(QThread::idealThreadCount());
  if (const auto space = Limit(RLIMIT_AS); space && *space < needed) {
    return "cannot start: the address-space limit of " + std::to_string(*space / kMiB) + " MiB is below the " +
           std::to_string(needed / kMiB) + " MiB it needs (ulimit -v)";
  }
  if (const auto files = Limit(RLIMIT_NOFILE); files && *files < kOpenFilesNeeded) {
    return "cannot start: the open-file limit of " + std::to_string(*files) + " is below the " +
           std::to_string(kOpenFilesNeeded) + " it needs (ulimit -n)";
  }
  return std::nullopt;
}

void KeepTheAllocatorWithinTheLimit() {
  if (Limit(RLIMIT_AS)) ::mallopt(M_ARENA_MAX, 2);
}

}  // namespace startup
