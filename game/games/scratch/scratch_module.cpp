/*
 * Describes the scratch game as one GameModule value: its panel, template path, tab, token, the
 * button paths for the bot and two callbacks. registerComponents ties the panel and its finger
 * catcher to their names. playCount reads the saved total at each call, so it follows later plays
 * instead of keeping a fixed number.
 */
#include "game/games/scratch/scratch_module.h"

#include "game/core/savers/scratch_saver.h"
#include "game/games/scratch/game_panel_scratch.h"
#include "game/games/scratch/game_panel_scratch_mask.h"
#include "game/ui/component_registration.h"

namespace tavrin {

GameModule ScratchModule() {
  return {
      .name = "Scratch",
      .panel = GamePanelType::ScratchPanel,
      .panelTemplate = "Prefabs/GamePanels/GamePanelScratch",
      .tab = "tog_Scratch",
      .token = SpecialTokenType::ScratchToken,
      .registerComponents =
          [] {
            RegisterComponent<GamePanelScratch>("GamePanelScratch");
            RegisterComponent<GamePanelScratch_Mask>("GamePanelScratch_Mask");
          },
      // The panel's ad button lifts its rest and brings tickets when none are left.
      .bot = {.play = {"GamePanelScratch/btn_Scratch", "tog_Scratch"},
              .watcherPlay = {"GamePanelScratch/btn_Scratch", "GamePanelScratch/btn_Speed", "tog_Scratch"},
              .dayShare = 0.15},
      .playCount = [] { return std::int64_t{ScratchSaver::ScratchTotalPlayTimes()}; },
  };
}

}  // namespace tavrin
