#pragma once
// The base of widgets that show something: a colour and whether the widget takes pointer input
// (is a raycast target). Only graphics are hit by the pointer; controls such as buttons sit on the
// graphic's node or an ancestor and receive what the graphic catches.
#include "engine/render/drawable.h"
#include "engine/scene/component.h"
#include "engine/ui/component_kinds.h"
#include "engine/scene/math.h"

namespace engine {

class Graphic : public Component, public Drawable {
 public:
  Graphic() { AddKind(kGraphicKind); }
  Color color{};
  bool raycastTarget = true;

  // Multiplied with `color` when drawn: the look a button's colour transition gives its target
  // graphic, kept apart so that setting `color` does not fight the transition.
  Color transitionTint{};

  // The colour to draw with under groups that leave `alpha`.
  Color DrawColor(float alpha) const {
    return {color.r * transitionTint.r, color.g * transitionTint.g, color.b * transitionTint.b,
            color.a * transitionTint.a * alpha};
  }

  bool TakesPointer() const { return raycastTarget && IsEnabled(); }
};

}  // namespace engine
