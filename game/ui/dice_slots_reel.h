#pragma once
// The three reels of the dice slots, which the slot machine turns too. One reel in motion: it
// scrolls until its stop time, then runs past its end symbol and settles back onto it. The
// overshoot and the return are counted in frames, not in seconds, so the bounce has the same shape
// at any frame rate.
#include <array>

#include "engine/routine/routine.h"

namespace engine {
class Image;
}

namespace tavrin {

class DiceSlotsReel {
 public:
  static constexpr float kSpinSpeed = 2.6f;  // strip heights per second

  DiceSlotsReel() = default;
  DiceSlotsReel(float startOffset, float endOffset, float spinTime)
      : spinOffset_(startOffset), endOffset_(endOffset), spinTime_(spinTime) {}

  // One frame: `timer` is the shared spin timer after this frame's advance. Returns the vertical
  // texture offset to show.
  float Step(float timer, float deltaTime);
  bool Stopped() const { return phase_ == Phase::Stopped; }
  float Offset() const { return offset_; }

 private:
  enum class Phase { Spin, Overshoot, Return, Stopped };

  float spinOffset_ = 0;
  float endOffset_ = 0;
  float spinTime_ = 0;
  float bounceSpeed_ = 0.005f;
  float bounceOffset_ = 0;
  float offset_ = 0;
  Phase phase_ = Phase::Spin;
};

// Symbol positions for the left, middle and right reels that never all match: the left and middle
// are drawn freely; the right is drawn again while it would complete a line of three. Needs at
// least two symbols.
std::array<int, 3> DrawDiceSlotsMissLine(int symbolCount);

// Spins the left, middle and right reels from where they stand onto `stopOffsets` (vertical texture
// offsets; the horizontal one is `offsetX`) with the looping spin sound, stopping after 1, 1.5 and
// 2 seconds. Ends once the last reel has settled and the sound is off. Missing reels are skipped.
engine::Routine SpinReels(std::array<engine::Image*, 3> reels, std::array<float, 3> stopOffsets, float offsetX);

}  // namespace tavrin
