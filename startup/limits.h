// The resource limits the program needs to start, read before Qt starts, and the allocator kept within them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace startup {

// The least address space (ulimit -v) and number of open files (ulimit -n) under which the window opens,
// searches and closes, with room to spare: on both Debian releases, with the accessibility bus on and the
// allocator kept within the limit (below), it needed at most about 256 MiB on a large screen at 200 % and
// 20 files. Qt starts a helper thread of 8 MiB of stack for each core, so a machine of more than 32 cores
// needs 8 MiB more for each core beyond.
std::uint64_t AddressSpaceNeeded(int cores);
inline constexpr std::uint64_t kOpenFilesNeeded = 64;

// Why the program cannot start under the process's limits, with the limit and what it needs; nothing where
// the limits leave enough.
std::optional<std::string> LimitShortfall();

// Under an address-space limit, the C library's allocator keeps to two heaps: by default each thread that
// allocates reserves one of 64 MiB of its own, which a limit soon runs out of, after which no thread can
// start. Without a limit nothing changes. Before Qt starts its threads.
void KeepTheAllocatorWithinTheLimit();

}  // namespace startup
