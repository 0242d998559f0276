/*
 * Moves one reel through spin, overshoot and return, giving the offset to show after each call.
 */
#include "game/games/dice/dice_slots_reel.h"

namespace tavrin {

float DiceSlotsReel::Step(float timer, float deltaTime) {
  spinOffset_ += kSpinSpeed * deltaTime;
  switch (phase_) {
    case Phase::Spin:
      if (timer < spinTime_) {
        offset_ = spinOffset_;
        break;
      }
      phase_ = Phase::Overshoot;
      // The call that ends the spin also takes the first overshoot step, so no call passes without
      // movement.
      [[fallthrough]];
    case Phase::Overshoot:
      bounceSpeed_ -= 0.0005f;
      bounceOffset_ += bounceSpeed_;
      offset_ = endOffset_ + bounceOffset_;
      if (bounceSpeed_ <= 0) phase_ = Phase::Return;
      break;
    case Phase::Return:
      bounceSpeed_ -= 0.002f;
      bounceOffset_ += bounceSpeed_;
      offset_ = endOffset_ + bounceOffset_;
      // The last step can carry the bounce below zero, so the offset is set to exactly endOffset_.
      if (bounceOffset_ <= 0) {
        offset_ = endOffset_;
        phase_ = Phase::Stopped;
      }
      break;
    case Phase::Stopped:
      break;
  }
  return offset_;
}

}  // namespace tavrin
