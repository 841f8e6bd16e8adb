// Start-up under an address-space limit too small for the program: one line and exit status 1.
#pragma once

#include <cstdint>

namespace startup {

// The address space the program reserves, measured: up to about 1 GiB on both Debian releases, most of
// it the C library's heap reservations for the threads Qt starts (its painting helpers among them), never
// touched. Under a smaller limit a thread start fails at a point that depends on timing, after which Qt
// waits for good or ends by itself; the figure leaves room to spare so that above it neither happens.
inline constexpr std::uint64_t kAddressSpaceNeeded = std::uint64_t{2048} << 20;

// Before Qt's application object is made: where the process's address-space limit (ulimit -v) is below
// kAddressSpaceNeeded, prints "<program>: cannot start: ..." with both figures and exits with status 1,
// before Qt has started a thread.
void ExitWithoutAddressSpace(const char* program);

}  // namespace startup
