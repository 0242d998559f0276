/*
 * Gives each guide a fixed number, from 0 to 3.
 */
#pragma once
#include <cstdint>

namespace tavrin {

enum class GuideType : std::int32_t { Null = 0, DiceGuide = 1, ScratchGuide = 2, SlotsGuide = 3 };

}  // namespace tavrin
