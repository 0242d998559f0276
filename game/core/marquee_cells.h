#pragma once
// The multipliers painted on the dice-step reward pop-up's marquee strip, each with the strip's
// texture offset (x) at which it shows under the frame. A spin stops on the multiplier that is
// paid, so every multiplier the tuning can draw for that pop-up must be one of these.
namespace tavrin {

struct MarqueeCell {
  float multiple;
  float offset;
};

inline constexpr MarqueeCell kMarqueeCells[] = {{2, 0.082f}, {3, 0.28f}, {5, 0.48f}, {1, 0.685f}, {1.5f, 0.885f}};

}  // namespace tavrin
