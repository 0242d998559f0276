#pragma once
// The colour tag of text labels: "<color=#rrggbb>...</color>" (or #rrggbbaa), nested or one after
// another. A tag that is malformed, or has no partner, is ordinary text and is shown as written.
#include <string_view>
#include <vector>

#include "engine/render/canvas.h"

namespace engine {

// Splits `text` into runs of one colour each; untagged text takes `baseColor`, and a tag's alpha
// is multiplied by the base alpha. Adjacent runs of the same colour are merged; empty text gives
// no runs.
std::vector<TextRun> ParseColorTags(std::string_view text, Color baseColor);

}  // namespace engine
