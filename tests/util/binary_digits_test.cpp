// Checks ToBinaryDigits against a table of values, widths and the digits they must give.
#include "util/binary_digits.h"

#include <gtest/gtest.h>

#include <climits>

namespace kelbast {
namespace {

struct Case {
  std::int32_t value;
  std::int32_t width;
  const char* digits;
};

TEST(ToBinaryDigits, WritesDigitsPaddedToMinimumWidth) {
  const Case cases[] = {
      {1, 9, "000000001"},
      {511, 9, "111111111"},
      {63, 9, "000111111"},
      {255, 9, "011111111"},  // padded by exactly the digits missing
      {0, 9, "000000000"},
      {-1, 9, "000000000"},
      {INT32_MIN, 9, "000000000"},  // no sign and no two's complement, however negative
      {512, 9, "1000000000"},       // the width is a minimum, never a cut
      {5, 0, "101"},
      {5, -3, "101"},
      {0, 0, ""},
      {0, -1, ""},
      {6, 1, "110"},
      {INT32_MAX, 9, "1111111111111111111111111111111"},
      {1, 40, "0000000000000000000000000000000000000001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToBinaryDigits(c.value, c.width), c.digits) << "value " << c.value << ", width " << c.width;
  }
}

}  // namespace
}  // namespace kelbast
