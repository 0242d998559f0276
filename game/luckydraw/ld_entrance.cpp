/*
 * Drives a pop-up's scale, alpha and input flags from coroutines. The entrance sets blocksInput at
 * its start and interactable at its end; the exit clears both at once.
 */
#include "game/luckydraw/ld_entrance.h"

#include <algorithm>

#include "engine/time/frame_time.h"

namespace tavrin {

// The coroutine keeps the raw pointers across frames, so panel, group and curves must outlive it.
engine::Routine LD_CurveEntrance(engine::Node* panel, engine::Group* group, const engine::Curve* scaleCurve,
                                 const engine::Curve* alphaCurve) {
  if (!group) co_return;
  group->blocksInput = true;
  const float scaleEnd = scaleCurve->EndTime();
  const float alphaEnd = alphaCurve->EndTime();
  const float max = std::max(scaleEnd, alphaEnd);
  float progress = 0;
  while (progress < max) {
    co_await engine::NextFrame{};
    const float dt = engine::Time::UnscaledDeltaTime();
    // A frame of 0.05 s advances 0.02 s; one of 0.03 s counts in full.
    progress += dt >= 0.04f ? 0.02f : dt;
    const float s = scaleCurve->Evaluate(std::min(progress, scaleEnd));
    panel->SetLocalScale({s, s, s});
    group->alpha = alphaCurve->Evaluate(std::min(progress, alphaEnd));
  }
  // Lands on the exact end values, also when both curves end at 0 and the loop never runs.
  const float s = scaleCurve->Evaluate(scaleEnd);
  panel->SetLocalScale({s, s, s});
  group->alpha = alphaCurve->Evaluate(alphaEnd);
  group->interactable = true;
}

engine::Routine LD_QuickExit(engine::Group* group) {
  if (group) {
    group->alpha = 0;
    group->blocksInput = false;
    group->interactable = false;
  }
  co_await engine::NextFrame{};
}

}  // namespace tavrin
