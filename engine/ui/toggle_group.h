#pragma once
// Keeps at most one of its toggles on. Toggles join with Toggle::SetGroup.
#include <vector>

#include "engine/scene/component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The toggle that is on, or nullptr.
  Toggle* ActiveToggle() const;
  const std::vector<Toggle*>& Toggles() const { return toggles_; }

 protected:
  void OnDestroy() override;

 private:
  friend class Toggle;
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  // Turns every other toggle off, running their listeners when `notify`.
  void NotifyToggleOn(Toggle* toggle, bool notify);

  std::vector<Toggle*> toggles_;
};

}  // namespace engine
