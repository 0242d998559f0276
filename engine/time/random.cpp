#include "engine/time/random.h"

#include <cmath>
#include <limits>

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
  return distribution(Generator());
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  if (max == min) return min;
  // uniform_real_distribution is half-open; widening the top by one step includes max itself.
  std::uniform_real_distribution<float> distribution(min, std::nextafter(max, std::numeric_limits<float>::max()));
  const float value = distribution(Generator());
  return value > max ? max : value;
}

}  // namespace engine
