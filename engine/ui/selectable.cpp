/*
 * Works out whether a control can be used and puts the matching look on its target image.
 * Creation, enabling and presses all end in RefreshLook, which derives the state afresh.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !IsEnabled()) return false;
  const Node& node = *GetNode();
  // The groups are gathered again only when the scene's structure version differs from the one
  // last seen; whether they allow interaction is still asked below each time.
  if (const std::uint64_t version = node.GetScene()->StructureVersion(); groupsSeenAt_ != version) {
    CollectGroupsInHierarchy(node, groups_);
    groupsSeenAt_ = version;
  }
  return GroupsAllowInteraction(groups_);
}

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = GetNode()->GetComponent<Image>();
  RefreshLook();
}

void Selectable::OnEnabledChanged() { RefreshLook(); }

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  RefreshLook();
}

void Selectable::RefreshLook() {
  if (!targetGraphic) return;
  const bool enabled = IsInteractable();
  const bool pressed = enabled && pressed_;
  // Each case sets both tint and sprite, so a changed `transition` leaves nothing of the former
  // look behind.
  switch (transition) {
    case Transition::None:
      targetGraphic->transitionTint = {};
      targetGraphic->overrideSprite = nullptr;
      break;
    case Transition::ColorTint:
      targetGraphic->transitionTint = !enabled ? colors.disabled : pressed ? colors.pressed : colors.normal;
      targetGraphic->overrideSprite = nullptr;
      break;
    case Transition::SpriteSwap:
      targetGraphic->transitionTint = {};
      targetGraphic->overrideSprite = !enabled ? sprites.disabled : pressed ? sprites.pressed : sprites.normal;
      break;
  }
}

}  // namespace engine
