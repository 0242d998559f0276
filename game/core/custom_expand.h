#pragma once
// Node helpers the panels share: showing and hiding whatever a template reference points at (a
// reference the template lacks is left alone, so a missing node never crashes a panel), clearing
// children, the standard rotate, scale, fade and flash tweens, and parsing separated numbers.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/math.h"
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
  // The node's own flag; its parents are not considered. False for a missing reference.
  static bool IsShow(const engine::Node* node) { return node && node->IsShown(); }
  static bool IsShow(const engine::Component* component) { return component && IsShow(component->GetNode()); }

  static void HideAllChildren(engine::Node* node);
  static void Destroy(engine::Node* node) {
    if (node) node->Destroy();
  }
  static void DestroyAllChildren(engine::Node* node);

  // A full turn about z every 360 / anglePerSecond seconds, clockwise when `forward`, linear;
  // endless when `loop`.
  static engine::Tween PlayRotateAnimation(engine::Node* node, float anglePerSecond, bool forward, bool loop);
  // From `startScale` to `endScale` over `duration`, linear; endless when `loop`, restarting when
  // `yoyo` and going back and forth otherwise.
  static engine::Tween PlayScaleAnimation(engine::Node* node, engine::Vec3 startScale, engine::Vec3 endScale,
                                          float duration, bool yoyo, bool loop);
  // White at alpha 0 (1), then a linear fade to alpha 1 (0) over `duration`.
  static engine::Tween FadeIn(engine::Image* image, float duration);
  static engine::Tween FadeOut(engine::Image* image, float duration);
  // White at alpha 0, then a linear fade to alpha 1 over `duration` and back, without end. An empty
  // tween without an image.
  static engine::Tween Flash(engine::Image* image, float duration);

  // The integers (reals) between every `separator`, in order; nullopt when any part is not a number,
  // an empty part included.
  static std::optional<std::vector<int>> ToIntArray(std::string_view str, char separator);
  static std::optional<std::vector<float>> ToFloatArray(std::string_view str, char separator);
};

}  // namespace tavrin
