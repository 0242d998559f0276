#include "game/core/utils.h"

#include <cstdint>
#include <cstdlib>

namespace tavrin {

std::string Utils::Get_CashShowText(int cashValue) {
  // Widen first: the magnitude of the most negative 32-bit value does not fit in 32 bits.
  const std::int64_t v = std::llabs(static_cast<std::int64_t>(cashValue));
  if (v <= 9) return "0.0" + std::to_string(v);
  if (v <= 99) return "0." + std::to_string(v);
  std::string digits = std::to_string(v);
  digits.insert(digits.size() - 2, ".");
  return digits;
}

}  // namespace tavrin
