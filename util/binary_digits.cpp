// Binary digit strings for the arrangement search and anyone else who needs them.
#include "util/binary_digits.h"

namespace kelbast {

std::string ToBinaryDigits(std::int32_t value, std::int32_t width) {
  std::string digits;
  for (; value > 0; value /= 2) digits.push_back(value % 2 == 0 ? '0' : '1');
  if (width > static_cast<std::int32_t>(digits.size())) digits.append(width - digits.size(), '0');
  // Collected from the least significant end; turn them round once instead of inserting at the front.
  return {digits.rbegin(), digits.rend()};
}

}  // namespace kelbast
