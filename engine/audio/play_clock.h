#pragma once
// How far a voice has got into its clip, pauses taken out. Both devices keep one per voice: the
// silent one to decide when a voice ends, the mixer one to know what is left of a looping pass.
#include <cmath>

namespace engine {

class PlayClock {
 public:
  void Start(double now) {
    startedAt_ = now;
    paused_ = false;
  }
  double Elapsed(double now) const { return paused_ ? pausedElapsed_ : now - startedAt_; }
  bool Paused() const { return paused_; }
  void SetPaused(double now, bool paused) {
    if (paused == paused_) return;
    if (paused) {
      pausedElapsed_ = now - startedAt_;
    } else {
      startedAt_ = now - pausedElapsed_;
    }
    paused_ = paused;
  }
  // Drops the whole passes of a looping clip so the elapsed time is the place within this pass.
  void FoldPasses(double now, double clipSeconds) {
    const double within = clipSeconds > 0 ? std::fmod(Elapsed(now), clipSeconds) : 0;
    if (paused_) {
      pausedElapsed_ = within;
    } else {
      startedAt_ = now - within;
    }
  }

 private:
  double startedAt_ = 0;
  double pausedElapsed_ = 0;
  bool paused_ = false;
};

}  // namespace engine
