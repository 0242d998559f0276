/*
 * Animates three slot reels by scrolling their textures. SpinReels gives each reel its own
 * DiceSlotsReel and steps them once a frame on a shared timer; each spins, overshoots its stop
 * offset, swings back and rests exactly on it. The routine ends, and the sound stops, when the
 * last reel rests.
 */
#include "game/ui/dice_slots_reel.h"

#include "engine/audio/audio_source.h"
#include "engine/time/frame_time.h"
#include "engine/time/random.h"
#include "engine/ui/image.h"
#include "game/core/tavrin_manager.h"

namespace tavrin {

namespace {

// Spin times in timer units; the timer runs at twice the frame time.
constexpr std::array<float, 3> kSpinTimes = {2, 3, 4};

}  // namespace

// The third symbol is redrawn only when the first two match, so pairs can occur but three of a
// kind cannot. With a single symbol the redraw is skipped, as it could never end.
std::array<int, 3> DrawDiceSlotsMissLine(int symbolCount) {
  const int i = engine::Random::Range(0, symbolCount);
  const int n = engine::Random::Range(0, symbolCount);
  int j = engine::Random::Range(0, symbolCount);
  if (i == n) {
    while (j == i && symbolCount > 1) j = engine::Random::Range(0, symbolCount);
  }
  return {i, n, j};
}

float DiceSlotsReel::Step(float timer, float deltaTime) {
  spinOffset_ += kSpinSpeed * deltaTime;
  switch (phase_) {
    case Phase::Spin:
      if (timer < spinTime_) {
        offset_ = spinOffset_;
        break;
      }
      phase_ = Phase::Overshoot;
      // The bounce starts in the same call, so the reel jumps to its stop offset without an idle
      // frame.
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
      if (bounceOffset_ <= 0) {
        // The last step can land below the stop, so the offset is set to it exactly.
        offset_ = endOffset_;
        phase_ = Phase::Stopped;
      }
      break;
    case Phase::Stopped:
      break;
  }
  return offset_;
}

// The arrays are taken by value because the routine outlives the call; the images must stay alive
// until it ends. A null reel is still timed, just not drawn.
engine::Routine SpinReels(std::array<engine::Image*, 3> reels, std::array<float, 3> stopOffsets, float offsetX) {
  std::array<DiceSlotsReel, 3> motion;
  for (std::size_t k = 0; k < reels.size(); ++k) {
    const float start = reels[k] ? reels[k]->material.textureOffset.y : 0;
    motion[k] = DiceSlotsReel(start, stopOffsets[k], kSpinTimes[k]);
  }
  engine::AudioSource* sound = TavrinManager::Play_SpinSlots();
  float timer = 0;
  bool allStopped = false;
  while (!allStopped) {
    co_await engine::NextFrame{};
    const float dt = engine::Time::DeltaTime();
    // At twice the frame time, spin times 2, 3 and 4 end after 1, 1.5 and 2 s.
    timer += 2 * dt;
    allStopped = true;
    for (std::size_t k = 0; k < reels.size(); ++k) {
      if (motion[k].Stopped()) continue;
      const float offset = motion[k].Step(timer, dt);
      if (reels[k]) reels[k]->material.textureOffset = {offsetX, offset};
      allStopped = allStopped && motion[k].Stopped();
    }
  }
  if (sound) sound->Stop();
}

}  // namespace tavrin
