#pragma once
// Uniform draws from a source of 32-bit words (std::mt19937, or a test's own). The standard
// distributions leave their algorithm to each library, so the same seed gives other numbers on
// another platform; these are written out here and give the same numbers everywhere.
#include <concepts>
#include <cstdint>
#include <utility>

namespace engine {

template <class Bits>
concept WordSource = requires(Bits& bits) {
  { bits() } -> std::convertible_to<std::uint32_t>;
};

// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty. Words past the last
// whole multiple of the range are drawn again, so every value is equally likely.
template <WordSource Bits>
int UniformInt(Bits& bits, int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  const std::uint64_t words = std::uint64_t{1} << 32;
  const std::uint64_t limit = words - words % span;
  std::uint64_t word = 0;
  do {
    word = static_cast<std::uint32_t>(bits());
  } while (word >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(word % span));
}

// Real in [min, max], both bounds reachable: the top 24 bits of a word (a float's whole precision)
// spread over the closed unit interval. Swapped bounds are put in order.
template <WordSource Bits>
float UniformReal(Bits& bits, float min, float max) {
  if (max < min) std::swap(min, max);
  if (max == min) return min;
  const std::uint32_t top = static_cast<std::uint32_t>(bits()) >> 8;
  constexpr std::uint32_t kTop = (std::uint32_t{1} << 24) - 1;
  if (top == kTop) return max;
  const float unit = static_cast<float>(top) / static_cast<float>(kTop);
  const float value = min + unit * (max - min);
  return value > max ? max : value;
}

}  // namespace engine
