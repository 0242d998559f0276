#pragma once
// A button: a click (pointer down and up over it, not turned into a drag) runs its listeners while
// it is interactable. It shows pressed from the down until the up.
#include <functional>

#include "engine/scene/signal.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  void AddListener(std::function<void()> listener) { onClick_.Add(std::move(listener)); }
  void RemoveAllListeners() { onClick_.DisconnectAll(); }
  std::size_t ListenerCount() const { return onClick_.ListenerCount(); }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  Signal<> onClick_;
};

}  // namespace engine
