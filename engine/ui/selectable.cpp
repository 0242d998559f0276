#include "engine/ui/selectable.h"

#include "engine/scene/node.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && IsEnabled() && GroupsAllowInteraction(*GetNode()); }

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = GetNode()->GetComponent<Image>();
  RefreshLook();
}

void Selectable::SetPressed(bool pressed) {
  pressed_ = pressed;
  RefreshLook();
}

void Selectable::RefreshLook() {
  if (!targetGraphic) return;
  const bool enabled = IsInteractable();
  const bool pressed = enabled && pressed_;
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
