#pragma once
// Easing curves: each maps the linear progress t in [0, 1] to the eased progress, with exactly 0 at
// t = 0 and exactly 1 at t = 1 (so a tween ends on its end value to the last bit). Back and elastic
// curves overshoot in between.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float EaseValue(Ease ease, float t);

// "Linear", "OutQuad", ... as the enum members are spelt (for content files); nullopt otherwise.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
