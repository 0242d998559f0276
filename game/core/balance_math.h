#pragma once
// Balance arithmetic that never wraps: a credit past the 32-bit range saturates at the largest
// value instead of turning negative (a wrapped sum would then be clamped to 0 and wipe the balance).
#include <cstdint>

namespace tavrin {

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace tavrin
