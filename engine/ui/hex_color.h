#pragma once
// "#rrggbb" and "#rrggbbaa" colours, as templates and the text colour tag write them.
#include <optional>
#include <string_view>

#include "engine/scene/math.h"

namespace engine {

// nullopt unless `text` is exactly '#' followed by 6 or 8 hex digits.
std::optional<Color> ParseHexColor(std::string_view text);

}  // namespace engine
