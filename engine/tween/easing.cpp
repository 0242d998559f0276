/*
 * Computes eased progress from linear progress and converts curves to and from their names. Apart
 * from Linear and the in-out Back curve, EaseValue splits the enum's position into a family and a
 * direction, evaluates that family's InShape and reflects it as needed. The enum, the family cases
 * and the name table therefore have to keep the same order.
 */
#include "engine/tween/easing.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// The "in" shape of each family; "out" and "in-out" are built from it by reflection.
float InShape(int family, float t) {
  switch (family) {
    case 0: return t * t;
    case 1: return t * t * t;
    case 2: return t * t * t * t;
    case 3: return 1 - std::cos(t * kPi / 2);
    case 4: return std::pow(2.0f, 10 * t - 10);
    case 5: return t * t * ((kBack + 1) * t - kBack);
    case 6: return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    default: {  // bounce: the "in" shape is the mirrored "out" one
      float u = 1 - t;
      // n is d squared, so neighbouring arcs meet at 1: at u = 2/d one gives 0.25 + 0.75 and the
      // next 0.0625 + 0.9375.
      constexpr float n = 7.5625f, d = 2.75f;
      float out;
      if (u < 1 / d) {
        out = n * u * u;
      } else if (u < 2 / d) {
        u -= 1.5f / d;
        out = n * u * u + 0.75f;
      } else if (u < 2.5f / d) {
        u -= 2.25f / d;
        out = n * u * u + 0.9375f;
      } else {
        u -= 2.625f / d;
        out = n * u * u + 0.984375f;
      }
      return 1 - out;
    }
  }
}

constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",    "InQuad",    "OutQuad",    "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic",
    "InQuart",   "OutQuart",  "InOutQuart", "InSine",       "OutSine",   "InOutSine",  "InExpo",
    "OutExpo",   "InOutExpo", "InBack",     "OutBack",      "InOutBack", "InElastic",  "OutElastic",
    "InOutElastic", "InBounce", "OutBounce", "InOutBounce"};

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are returned outright because a shape may miss them: the exponential one gives 2^-10,
  // not 0, at t = 0.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  if (ease == Ease::Linear) return t;
  // InOutCubic is 6, so index 5 gives family 1 (t * t * t) and remainder 2 (in-out).
  const int index = static_cast<int>(ease) - 1;
  const int family = index / 3;
  switch (index % 3) {
    case 0: return InShape(family, t);
    case 1: return 1 - InShape(family, 1 - t);
    default:
      // Back's in-out uses a stronger overshoot so each half still looks like a back ease.
      if (family == 5) {
        const float u = 2 * t;
        return t < 0.5f ? (u * u * ((kBackInOut + 1) * u - kBackInOut)) / 2
                        : ((u - 2) * (u - 2) * ((kBackInOut + 1) * (u - 2) + kBackInOut) + 2) / 2;
      }
      // InOutQuad at t = 0.75 evaluates the shape at 0.5, giving 1 - 0.25 / 2 = 0.875.
      return t < 0.5f ? InShape(family, 2 * t) / 2 : 1 - InShape(family, 2 - 2 * t) / 2;
  }
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (int i = 0; i < kEaseCount; ++i) {
    if (kNames[i] == name) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) { return kNames[static_cast<int>(ease)]; }

}  // namespace engine
