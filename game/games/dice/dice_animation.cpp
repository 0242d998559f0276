/*
 * Passes the "RollEnd" event of the die's animator on to the GamePanelDice above it in the node
 * tree.
 */
#include "game/games/dice/dice_animation.h"

#include "engine/platform/log.h"
#include "engine/scene/node.h"
#include "engine/ui/animation/animator.h"
#include "game/games/dice/game_panel_dice.h"

namespace tavrin {

void DiceAnimation::OnCreate() {
  // The search starts at the parent node and stops at the nearest ancestor that has the panel.
  for (engine::Node* node = GetNode()->Parent(); node && !parent; node = node->Parent()) {
    parent = node->GetComponent<GamePanelDice>();
  }
  auto* animator = GetNode()->GetComponent<engine::Animator>();
  if (!parent || !animator) {
    engine::Log::Error("DiceAnimation Error : needs an Animator on its node and a GamePanelDice above it.");
    return;
  }
  animator->AddEventListener("RollEnd", [this] { RollEnd(); });
}

void DiceAnimation::RollEnd() {
  // The parent stays null when OnCreate found no panel.
  if (parent) parent->RollEnd();
}

}  // namespace tavrin
