// Writes an integer as its binary digits, most significant first, zero-padded to a minimum width.
#pragma once

#include <cstdint>
#include <string>

namespace kelbast {

// Non-positive values yield no digits, so the result is `width` zeros (or empty).
// A result longer than `width` is returned whole: the width is a minimum, never a cut.
std::string ToBinaryDigits(std::int32_t value, std::int32_t width);

}  // namespace kelbast
