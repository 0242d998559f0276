// The menu's side of the reward fly: where each reward lands, the pulse of the landing display and
// the refresh of its amount at the pulse's peak.
#include "game/ui/menu_panel.h"

#include <string>

#include "engine/platform/log.h"
#include "engine/render/screen.h"
#include "engine/scene/node.h"
#include "engine/time/frame_time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "game/core/savers/app_saver.h"
#include "game/core/savers/dice_saver.h"
#include "game/core/savers/reward_saver.h"
#include "game/core/savers/scratch_saver.h"
#include "game/core/savers/wheel_saver.h"
#include "game/core/tavrin_manager.h"
#include "game/core/utils.h"
#include "game/ui/pop_fly_reward.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

// Only starts the flight. The displayed amount stays as it is until the landing callback starts
// the pulse, which refreshes the text at its peak.
void MenuPanel::FlyToTarget(engine::Vec3 startPos, MenuFlyTarget flyTarget, int num) {
  Pop_FlyReward* fly = TavrinManager::Instance ? TavrinManager::Instance->FlyReward() : nullptr;
  if (!fly) {
    engine::Log::Error("FlyToTarget Error : the game manager has no flyReward.");
    return;
  }
  fly->FlyToTarget(startPos, GetFlyTargetPos(flyTarget), num, flyTarget,
                   [this](MenuFlyTarget target) { FlyToTargetCallback(target); });
}

engine::Vec3 MenuPanel::GetFlyTargetPos(MenuFlyTarget flyTarget) const {
  engine::Node* node = FlyTargetNode(flyTarget);
  // A target without a node gives a value-initialized position instead of an error.
  return node ? node->WorldPosition() : engine::Vec3{};
}

void MenuPanel::FlyToTargetCallback(MenuFlyTarget flyTarget) {
  // A wheel ticket has no pulse here: its landing is only signalled, and a pulse running on
  // another display goes on undisturbed.
  if (flyTarget == MenuFlyTarget::WheelTicket) {
    wheelTicketLanded.Emit();
    return;
  }
  // Must come before the two assignments below, because StopExpand still reads the target and the
  // refreshed mark of the old pulse from those fields.
  StopExpand(flyTarget);
  expandTarget = flyTarget;
  expandRefreshed = false;
  cor_expand = StartRoutine(ExpandTarget(flyTarget));
}

void MenuPanel::StopExpand(MenuFlyTarget next) {
  if (!cor_expand.IsRunning()) return;
  StopRoutine(cor_expand);
  // The next pulse goes on from the scale this one reached; one cut short on another display would
  // leave that display enlarged and its amount stale.
  engine::Node* node = FlyTargetNode(expandTarget);
  // Nodes are compared, not targets, so two targets mapped to one node count as the same display
  // and its scale is kept for the next pulse.
  if (!node || node == FlyTargetNode(next)) return;
  node->SetLocalScale({1, 1, 1});
  // A pulse stopped after its peak has already refreshed its amount; one stopped earlier has to
  // catch up here.
  if (!expandRefreshed) RefreshFlyTarget(expandTarget);
}

engine::Node* MenuPanel::FlyTargetNode(MenuFlyTarget target) const {
  auto it = dic_flytarget_transform.find(static_cast<int>(target));
  return it != dic_flytarget_transform.end() ? it->second : nullptr;
}

void MenuPanel::RefreshFlyTarget(MenuFlyTarget target) {
  switch (target) {
    case MenuFlyTarget::Gold:
      UpdateGoldText();
      break;
    case MenuFlyTarget::Cash:
      UpdateCashText();
      break;
    case MenuFlyTarget::ScratchTicket:
      UpdateScratchTicketText();
      break;
    // Takes each target not named above, so a new target with a text of its own needs its own
    // case.
    default:
      UpdateSpecialTokenText();
      break;
  }
}

// Grows the node by 3 per second up to 1.3, refreshes the amount there and shrinks it back to 1.
// From scale 1 that is about 0.1 seconds each way, or some six steps of 0.05 at 60 frames a
// second. A pulse that takes over at 1.2 has only 0.1 left to grow.
engine::Routine MenuPanel::ExpandTarget(MenuFlyTarget _flyTarget) {
  engine::Node* node = FlyTargetNode(_flyTarget);
  if (!node) co_return;
  bool growing = true;
  while (true) {
    const float step = 3 * engine::Time::DeltaTime();
    const engine::Vec3 scale = node->LocalScale();
    if (growing) {
      node->SetLocalScale({scale.x + step, scale.y + step, scale.z + step});
      // A step seldom lands exactly on the limit, so the test accepts an overshoot; a long frame
      // just gives a higher peak.
      if (node->LocalScale().x >= 1.3f) {
        growing = false;
        expandRefreshed = true;
        RefreshFlyTarget(_flyTarget);
      }
    } else {
      node->SetLocalScale({scale.x - step, scale.y - step, scale.z - step});
      if (node->LocalScale().x <= 1) {
        if (_flyTarget == MenuFlyTarget::ScratchTicket && go_scratchRedPoint && !go_scratchRedPoint->IsShown()) {
          go_scratchRedPoint->SetShown(true);
        }
        co_await engine::NextFrame{};
        // The last step can go below 1, as 1.02 - 0.05 = 0.97 does. That scale stays for one
        // frame, then the exact size is restored so that errors do not add up over many pulses.
        node->SetLocalScale({1, 1, 1});
        co_return;
      }
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace tavrin
