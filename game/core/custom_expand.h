#pragma once
// Node helpers the panels share: showing and hiding whatever a template reference points at (a
// reference the template lacks is left alone, so a missing node never crashes a panel) and the
// endless flash of a highlight.
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
}

namespace tavrin {

class CustomExpand {
 public:
  static void Show(engine::Node* node) { SetShown(node, true); }
  static void Hide(engine::Node* node) { SetShown(node, false); }
  static void Show(const engine::Component* component) { SetShown(component, true); }
  static void Hide(const engine::Component* component) { SetShown(component, false); }
  static void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetShown(shown);
  }
  static void SetShown(const engine::Component* component, bool shown) {
    if (component) SetShown(component->GetNode(), shown);
  }

  // White at alpha 0, then a linear fade to alpha 1 over `duration` and back, without end. An empty
  // tween without an image.
  static engine::Tween Flash(engine::Image* image, float duration);
};

}  // namespace tavrin
