#pragma once
// A horizontal slider: its value in [min, max] stretches the fill node's rect from the left (the
// fill's anchors span 0..normalized value of its parent) and places the handle node at the value.
// While interactable, pressing and dragging sets the value from the pointer; otherwise it is a
// progress bar and lets drags go on to an enclosing scroll view.
#include <functional>

#include "engine/scene/signal.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Node;

class Slider : public Selectable, public PointerDownHandler, public PointerUpHandler, public DragHandler {
 public:
  Slider() { transition = Transition::None; }

  Node* fill = nullptr;
  Node* handle = nullptr;

  float Value() const { return value_; }
  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // 0..1 along the range; 0 when the range is empty.
  float NormalizedValue() const;
  // Clamped to the range; listeners run only when the value changes.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // A reversed range is put in order; the value is clamped into the new range.
  void SetRange(float min, float max);

  void AddListener(std::function<void(float)> listener) { onValueChanged_.Add(std::move(listener)); }
  void RemoveAllListeners() { onValueChanged_.DisconnectAll(); }

  // Puts the fill and handle where the value says.
  void UpdateVisuals();

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  bool AcceptsDrag() const override { return IsInteractable(); }
  void OnDrag(const PointerEvent& event) override;

 protected:
  void OnCreate() override;

 private:
  void Set(float value, bool notify);
  void SetFromPointer(Vec2 worldPoint);

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  Signal<float> onValueChanged_;
};

}  // namespace engine
