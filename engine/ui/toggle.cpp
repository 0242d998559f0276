/*
 * Holds an on/off state and, inside a group, keeps it exclusive. A click flips the state through
 * Set, which lets an enabled group overrule the request and switch the other members off, then
 * updates the graphic and runs its own listeners. Toggle and group hold raw pointers to one
 * another, so whichever is destroyed first unlinks itself from the other.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::OnCreate() {
  Selectable::OnCreate();
  ShowGraphic();
}

void Toggle::OnUpdate() {
  Selectable::OnUpdate();
  ShowGraphic();
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == group_) return;
  if (group_) group_->Unregister(this);
  group_ = group;
  if (!group_) return;
  group_->Register(this);
  // Joining while on wins the group, as turning on inside it would.
  if (isOn_) group_->NotifyToggleOn(this, true);
}

void Toggle::Set(bool on, bool notify) {
  const bool was = isOn_;
  // Written before the group is asked, because its search reads this flag. Without allowSwitchOff,
  // switching off the only lit toggle A finds none on, so A is put back. Switching B on turns A
  // off through A's own Set, which finds B on and leaves A off.
  isOn_ = on;
  if (group_ && group_->IsEnabled()) {
    if (isOn_ || (!group_->AnyTogglesOn() && !group_->allowSwitchOff)) {
      isOn_ = true;
      if (!was) group_->NotifyToggleOn(this, notify);
    }
  }
  ShowGraphic();
  if (notify && isOn_ != was) onValueChanged_.Emit(isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetShown(isOn_);
}

void Toggle::OnPointerDown(const PointerEvent&) {
  if (IsInteractable()) SetPressed(true);
}

void Toggle::OnPointerUp(const PointerEvent&) { SetPressed(false); }

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  auto it = std::find_if(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->IsOn(); });
  return it == toggles_.end() ? nullptr : *it;
}

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.push_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) { std::erase(toggles_, toggle); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // A listener may regroup toggles; walk a copy.
  const std::vector<Toggle*> members = toggles_;
  for (Toggle* other : members) {
    if (other != toggle && other->IsOn()) other->Set(false, notify);
  }
}

void ToggleGroup::OnDestroy() {
  const std::vector<Toggle*> members = toggles_;
  // Cleared directly, or a toggle destroyed later would call Unregister on a group that is gone.
  for (Toggle* toggle : members) toggle->group_ = nullptr;
  toggles_.clear();
}

}  // namespace engine
