#pragma once
// What a base amount times an offered multiple pays out.
#include <cstdint>

namespace tavrin {

// `amount` x `multiple` with the fraction dropped, saturating at the 32-bit range (a cast of an
// out-of-range product would be undefined). A multiple that is not a finite number pays 0.
std::int32_t MultipliedAmount(std::int32_t amount, float multiple);

}  // namespace tavrin
