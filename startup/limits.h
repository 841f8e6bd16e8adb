// The resource limits the program needs to start, read before Qt starts, and the allocator kept within them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace startup {

// The least address space (ulimit -v) and open files (ulimit -n) to run in, with room over what was measured
// (256 MiB on a large screen at 200 %, 20 files), and 8 MiB a core past 32 for Qt's helper threads' stacks.
std::uint64_t AddressSpaceNeeded(int cores);
inline constexpr std::uint64_t kOpenFilesNeeded = 64;

// Why the program cannot start under the process's limits, naming the limit and what it needs.
std::optional<std::string> LimitShortfall();

// Under an address-space limit, keeps the C library to two heaps before Qt starts threads that would take 64 MiB each.
void KeepTheAllocatorWithinTheLimit();

}  // namespace startup
