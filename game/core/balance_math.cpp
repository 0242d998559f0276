/*
 * Adds two 32-bit numbers in 64 bits, where the sum cannot overflow, and returns it clamped to the
 * 32-bit range.
 */
#include "game/core/balance_math.h"

#include <limits>

namespace tavrin {

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace tavrin
