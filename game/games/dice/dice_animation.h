#pragma once
// Sits on the die's animated node and hands the roll clip's end event ("RollEnd") to the board.
#include "engine/scene/component.h"

namespace tavrin {

class GamePanelDice;

class DiceAnimation : public engine::Component {
 public:
  void RollEnd();

  GamePanelDice* parent = nullptr;

 protected:
  void OnCreate() override;
};

}  // namespace tavrin
