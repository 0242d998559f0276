#pragma once
// Colour channels as SDL takes them: 0..255, clamped, so an overbright tint cannot wrap round.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline std::uint8_t ColorByte(float channel) {
  if (!(channel > 0)) return 0;  // also NaN
  return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

}  // namespace engine
