#pragma once
// Sits on the scratch cover and hands the finger's strokes to the scratch panel above it.
#include "engine/scene/component.h"
#include "engine/ui/pointer_events.h"

namespace tavrin {

class GamePanelScratch;

class GamePanelScratch_Mask : public engine::Component,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler,
                              public engine::DragHandler {
 public:
  void OnPointerDown(const engine::PointerEvent& event) override;
  void OnPointerUp(const engine::PointerEvent& event) override;
  void OnBeginDrag(const engine::PointerEvent& event) override;
  void OnDrag(const engine::PointerEvent& event) override;

 protected:
  void OnCreate() override;

 private:
  GamePanelScratch* parent = nullptr;
};

}  // namespace tavrin
