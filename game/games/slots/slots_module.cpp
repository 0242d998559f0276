/*
 * Describes the slots game to the shell: its panel, template, tab and token, how its component is
 * registered, which controls the bot taps, and a play count read from the saver on each call.
 */
#include "game/games/slots/slots_module.h"

#include "game/core/savers/slots_saver.h"
#include "game/games/slots/game_panel_slots.h"
#include "game/ui/component_registration.h"

namespace tavrin {

GameModule SlotsModule() {
  return {
      .name = "Slots",
      .panel = GamePanelType::SlotsPanel,
      .panelTemplate = "Prefabs/GamePanels/GamePanelSlots",
      .tab = "tog_Slots",
      .token = SpecialTokenType::SlotsToken,
      .registerComponents = [] { RegisterComponent<GamePanelSlots>("GamePanelSlots"); },
      .bot = {.play = {"GamePanelSlots/btn_Spin", "tog_Slots"}, .dayShare = 0.15},
      .playCount = [] { return std::int64_t{SlotsSaver::SlotsTotalPlayTimes()}; },
  };
}

}  // namespace tavrin
