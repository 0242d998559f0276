#pragma once
// A toggle: a click flips it while it is interactable; its graphic node is shown exactly while it
// is on. In a toggle group, turning one on turns the others off first (their listeners run before
// this one's), and without allowSwitchOff the one that is on cannot be turned off.
#include <functional>

#include "engine/scene/signal.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Node;
class ToggleGroup;

class Toggle : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  // Shown while on (a check mark, the lit face of a tab).
  Node* graphic = nullptr;

  bool IsOn() const { return isOn_; }
  // Listeners run only when the state changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return group_; }
  void SetGroup(ToggleGroup* group);

  void AddListener(std::function<void(bool)> listener) { onValueChanged_.Add(std::move(listener)); }
  void RemoveAllListeners() { onValueChanged_.DisconnectAll(); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
  Signal<bool> onValueChanged_;
};

}  // namespace engine
