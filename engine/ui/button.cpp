/*
 * Ignores presses and clicks while not interactable, but clears the pressed state on every
 * release.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) SetPressed(true);
}

void Button::OnPointerUp(const PointerEvent&) { SetPressed(false); }

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick_.Emit();
}

}  // namespace engine
