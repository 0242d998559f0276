#pragma once
// The shared part of controls (button, toggle, slider): the interactable flag, which groups up the
// tree can overrule, and the look of the target image in each state, by colour tint or by sprite
// swap. The look follows the state every frame, so setting `interactable` (or a group's), or
// disabling the component, is enough.
#include <cstdint>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/math.h"

namespace engine {

class Group;
class Image;

enum class Transition { None, ColorTint, SpriteSwap };

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// A null entry shows the target image's own sprite in that state.
struct SpriteState {
  SpritePtr normal;
  SpritePtr pressed;
  SpritePtr disabled;
};

class Selectable : public Component {
 public:
  bool interactable = true;
  // Defaults to the image on the control's own node at creation.
  Image* targetGraphic = nullptr;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState sprites;

  // Own flag, enabled, and every group above allows interaction. Every control asks this every
  // frame, so the groups above are looked up again only when the tree's structure changed.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  // Brings the target image's look in line with the current state.
  void RefreshLook();

 protected:
  void OnCreate() override;
  void OnUpdate() override { RefreshLook(); }
  // A disabled control takes no per-frame step, so it greys (and wakes) here.
  void OnEnabledChanged() override;
  void SetPressed(bool pressed);

 private:
  bool pressed_ = false;
  mutable std::vector<const Group*> groups_;
  mutable std::uint64_t groupsSeenAt_ = 0;  // the scene's structure version groups_ was collected at
};

}  // namespace engine
