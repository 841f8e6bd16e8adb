// Start-up under an address-space limit too small for the program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace startup {

// The address space the program reserves, measured: up to about 1 GiB on both Debian releases, most of
// it the C library's heap reservations for the threads Qt starts, never touched. Under a smaller limit a
// thread start fails at a point that depends on timing, after which Qt waits for good or ends by itself;
// the figure leaves room to spare so that above it neither happens.
inline constexpr std::uint64_t kAddressSpaceNeeded = std::uint64_t{2048} << 20;

// Why the program cannot start under the process's address-space limit (ulimit -v), with both figures;
// nothing where the limit leaves kAddressSpaceNeeded. Read before Qt starts a thread.
std::optional<std::string> AddressSpaceShortfall();

}  // namespace startup
