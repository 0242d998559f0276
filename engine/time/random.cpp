/*
 * Forwards draws to the current runtime's single generator, so the results after a given seed
 * depend on the order of calls.
 */
#include "engine/time/random.h"

#include "engine/runtime/runtime.h"
#include "engine/time/uniform.h"

namespace engine {

std::mt19937& Random::Generator() { return Runtime::Current().random; }

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) { return UniformInt(Generator(), minInclusive, maxExclusive); }

float Random::Range(float min, float max) { return UniformReal(Generator(), min, max); }

}  // namespace engine
