/*
 * Plays the two pop-up transitions as routines that step scale and alpha once per frame. Both find
 * their node through FadeTarget and need the group that OnCreate looks up; when either is missing
 * they end at once and change nothing.
 */
#include "game/ui/ui_base.h"

#include "engine/time/frame_time.h"

namespace tavrin {

void UIBase::OnCreate() { canvasGroup = GetNode()->GetComponent<engine::Group>(); }

engine::Node* UIBase::FadeTarget(engine::Node* destTransfrom) const {
  return destTransfrom ? destTransfrom : GetNode()->Child(1);
}

engine::Routine UIBase::PopFadeIn(engine::Node* destTransfrom) {
  engine::Node* target = FadeTarget(destTransfrom);
  if (!target || !canvasGroup) co_return;
  target->SetLocalScale({0.8f, 0.8f, 1});
  canvasGroup->alpha = 0.8f;
  canvasGroup->blocksInput = true;
  while (target->LocalScale().x < 1) {
    co_await engine::NextFrame{};
    // Scale and alpha move by 2 per second, so the 0.2 between 0.8 and full size takes about a
    // tenth of a second; the assignments after the loop remove the last frame's overshoot.
    const float step = engine::Time::DeltaTime() * 2;
    const engine::Vec3 scale = target->LocalScale();
    target->SetLocalScale({scale.x + step, scale.y + step, scale.z});
    canvasGroup->alpha += step;
  }
  target->SetLocalScale({1, 1, 1});
  canvasGroup->alpha = 1;
  canvasGroup->interactable = true;
}

engine::Routine UIBase::PopFadeOut(engine::Node* destTransfrom) {
  engine::Node* target = FadeTarget(destTransfrom);
  if (!target || !canvasGroup) co_return;
  canvasGroup->interactable = false;
  while (target->LocalScale().x > 0.8f) {
    co_await engine::NextFrame{};
    const float step = engine::Time::DeltaTime() * 2;
    const engine::Vec3 scale = target->LocalScale();
    target->SetLocalScale({scale.x - step, scale.y - step, scale.z});
    canvasGroup->alpha -= step;
  }
  target->SetLocalScale({0.8f, 0.8f, 1});
  canvasGroup->alpha = 0;
  canvasGroup->blocksInput = false;
}

}  // namespace tavrin
