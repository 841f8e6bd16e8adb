// Checks the address space the program asks for on machines of any number of cores.
#include "startup/limits.h"

#include <gtest/gtest.h>

namespace startup {
namespace {

TEST(AddressSpaceNeeded, Is512MiBUpTo32CoresAnd8MiBMoreForEachCoreBeyond) {
  const struct {
    int cores;
    std::uint64_t mebibytes;
  } cases[] = {{0, 512}, {1, 512}, {2, 512}, {15, 512}, {32, 512}, {33, 520}, {64, 768}, {256, 2304}};
  for (const auto& c : cases) EXPECT_EQ(AddressSpaceNeeded(c.cores), c.mebibytes << 20) << c.cores << " cores";
}

}  // namespace
}  // namespace startup
