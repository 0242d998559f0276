#pragma once
// The engine's one random source for outcome draws. Seedable so a run can be replayed.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void Seed(std::uint32_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Real in [min, max], both bounds included.
  static float Range(float min, float max);
  // Real in [0, 1].
  static float Value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
