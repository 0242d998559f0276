#pragma once
// Catches the finger for the scratch card and hands its strokes to the scratch panel above it. The
// catcher may reach past the card (the whole panel): a finger that lands beside the card starts
// its stroke where it slides onto the card, as on a real ticket, and a touch that never reaches
// the card touches nothing.
#include "engine/scene/component.h"
#include "engine/scene/math.h"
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
  // Moves the finger to `to`: a stroke on the card goes on, one beside it starts on reaching it.
  void MoveFinger(engine::Vec2 to);

  GamePanelScratch* parent = nullptr;
  bool onCard = false;  // the finger's stroke has reached the card
  engine::Vec2 finger;  // where the finger was last
};

}  // namespace tavrin
