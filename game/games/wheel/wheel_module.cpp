#include "game/games/wheel/wheel_module.h"

#include "game/core/savers/wheel_saver.h"
#include "game/games/wheel/game_panel_wheel.h"
#include "game/ui/component_registration.h"

namespace tavrin {

GameModule WheelModule() {
  return {
      .name = "Wheel",
      .panel = GamePanelType::WheelPanel,
      .panelTemplate = "Prefabs/GamePanels/GamePanelWheel",
      .tab = "tog_Wheel",
      // The currency bar shows the dice board's token over the wheel too.
      .token = SpecialTokenType::DiceToken,
      .registerComponents = [] { RegisterComponent<GamePanelWheel>("GamePanelWheel"); },
      .bot = {.play = {"GamePanelWheel/btn_Speedup", "tog_Wheel"}, .dayShare = 0.15},
      .playCount = [] { return std::int64_t{WheelSaver::WheelTotalPlayTimes()}; },
  };
}

}  // namespace tavrin
