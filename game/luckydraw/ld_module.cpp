/*
 * Describes the lucky draw to the shell as data: its two pop-ups, component registration, the
 * bot's button paths and a play count read from the save at each call.
 */
#include "game/luckydraw/ld_module.h"

#include "game/core/savers/ld_save.h"
#include "game/luckydraw/ld_components.h"
#include "game/ui/ui_manager.h"

namespace tavrin {

namespace {

// Answers only for an empty view name, with a sample of one tenth of a piece; other names return
// false and show nothing.
bool ShowPrizeSample(std::string_view view) {
  if (!view.empty()) return false;
  UIManager::Instance->ShowPopPanelAsync(PopPanelType::LD_Pop, LD_Pop_Data{LD_RewardType::PhoneDebris, 1});
  return true;
}

}  // namespace

GameModule LuckyDrawModule() {
  return {
      .name = "LuckyDraw",
      .popUps = {{PopPanelType::LD_Main, "LuckyDraw/LD_Prefabs/LD_Main"},
                 {PopPanelType::LD_Pop, "LuckyDraw/LD_Prefabs/LD_Pop", ShowPrizeSample}},
      .registerComponents = RegisterLuckyDrawComponents,
      .bot = {.watcherAnswers = {"LD_Pop/btn_claim"},
              .refuserAnswers = {"LD_Pop/btn_claim"},
              .play = {"LD_Main/btn_start", "btn_Phone"},
              .wayOut = {"LD_Main/btn_back"},
              .dayShare = 0.05},
      .playCount = [] { return std::int64_t{LD_Save::Get_LD_Data().PlayTime}; },
      .packageBOnly = true,
  };
}

}  // namespace tavrin
