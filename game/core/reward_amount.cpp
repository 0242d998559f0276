#include "game/core/reward_amount.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace tavrin {

std::int32_t MultipliedAmount(std::int32_t amount, float multiple) {
  if (!std::isfinite(multiple)) return 0;
  const double product = static_cast<double>(amount) * static_cast<double>(multiple);
  // A designer's 0.7 is stored as 0.69999999 in a float, which would turn 70 x 0.7 into 69.99999 and
  // drop a whole unit: allow for the float's own rounding before the fraction goes.
  const double tolerance = std::abs(product) * FLT_EPSILON;
  const double truncated = std::trunc(product + (product < 0 ? -tolerance : tolerance));
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr double kMin = std::numeric_limits<std::int32_t>::min();
  if (truncated >= kMax) return std::numeric_limits<std::int32_t>::max();
  if (truncated <= kMin) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(truncated);
}

}  // namespace tavrin
